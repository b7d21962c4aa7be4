/*
 * Checks the call options and keeps the resulting call in a function-local static, which GivenCall
 * exposes. TakeCallOptions resets that static first, so a rejected or absent set of options never
 * leaves an earlier call behind. Each check returns a message at the first problem found.
 */
#include "cli/CallOptions.h"

#include "link/DataCall.h"

#include <QRegularExpression>

namespace orbel::cli {

namespace {

std::optional<CallTarget>& Call()
{
    static std::optional<CallTarget> call;
    return call;
}

} // namespace

const std::optional<CallTarget>& GivenCall() { return Call(); }

QString TakeCallOptions(const Arguments& parsed)
{
    Call().reset();
    const auto given = [&parsed](const char* option) { return parsed.values.value(QLatin1String(option)); };
    // Without --modem, any other call option is an error; with none of them, the command simply
    // uses no call.
    if (!parsed.has(QStringLiteral("--modem"))) {
        for (const QString& option : kCallOptions) {
            if (parsed.has(option))
                return QStringLiteral("%1 needs --modem M").arg(option);
        }
        return {};
    }
    for (const QString& option : kCallOptions) {
        // More than one value under the same option means it was written twice.
        if (parsed.values.value(option).size() > 1)
            return QStringLiteral("%1 given twice").arg(option);
    }
    if (parsed.has(QStringLiteral("--port")))
        return QStringLiteral("--modem M takes the place of --port P; give one of them");
    if (!parsed.has(QStringLiteral("--dial")))
        return QStringLiteral("--modem M needs --dial NUMBER");

    CallTarget call;
    call.modem = given("--modem").first();
    if (call.modem.isEmpty())
        return QStringLiteral("--modem: a serial port expected");
    call.number = given("--dial").first();
    // The dial command has a field of 13 characters; a longer number would be cut.
    static const QRegularExpression kNumber(QStringLiteral("^\\+?[0-9]+$"));
    // The pattern allows an optional leading + followed by digits: "+12345" passes, while "12-34"
    // and "" fail.
    if (!kNumber.match(call.number).hasMatch() || call.number.size() > DataCall::kNumberField)
        return QStringLiteral("--dial %1: a telephone number expected (digits, a + in front, at most %2 characters)")
            .arg(call.number)
            .arg(DataCall::kNumberField);
    if (parsed.has(QStringLiteral("--modem-baud"))) {
        call.baud = given("--modem-baud").first();
        if (!DataCall::baudRates().contains(call.baud))
            return QStringLiteral("--modem-baud %1: one of %2 expected")
                .arg(call.baud, DataCall::baudRates().join(u' '));
    }
    if (parsed.has(QStringLiteral("--attempts"))) {
        // The window's edit takes one digit.
        const QString text = given("--attempts").first();
        bool ok = false;
        call.attempts = text.toInt(&ok);
        // "10" parses as a number but is two characters long, and "0" is below 1, so only 1 to 9
        // get through.
        if (!ok || text.size() != 1 || call.attempts < 1)
            return QStringLiteral("--attempts %1: 1 to 9 expected").arg(text);
    }
    // The call is stored only after every check has passed.
    Call() = call;
    return {};
}

} // namespace orbel::cli
