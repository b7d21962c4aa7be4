/*
 * Decodes the terminal's converter report into the CAN window's texts and builds the requests that
 * drive it. DecodeConverterReport reads little-endian fields at fixed offsets through a
 * bounds-checked reader and writes them into the column of the report's type. For CANTEC reports
 * it stops after five axles, before the agricultural and flag rows. ConverterJsonLine serialises
 * the column of the last decoded type, keyed by caption. The caption table follows the
 * ConverterRow order, so a row number indexes it directly.
 */
#include "can/ConverterReport.h"

#include "link/Requests.h"
#include <QJsonDocument>
#include <QJsonObject>

#include <bit>
#include <cmath>
#include <optional>

namespace orbel::can {
namespace {

// Little-endian reads that say when the field lies beyond the report.
class Fields {
public:
    explicit Fields(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    std::optional<std::uint64_t> unsignedAt(std::size_t offset, std::size_t size) const
    {
        // Catches a field that runs past the end. For a 10-byte report, a 4-byte read at offset 7
        // gives nullopt because 11 > 10.
        if (offset + size > m_bytes.size())
            return std::nullopt;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < size; ++i)
            v |= std::uint64_t(m_bytes[offset + i]) << (8 * i);
        return v;
    }
    std::optional<float> f32(std::size_t offset) const
    {
        const auto v = unsignedAt(offset, 4);
        // The four bytes are reinterpreted as an IEEE float, not converted from an integer.
        return v ? std::optional<float>(std::bit_cast<float>(std::uint32_t(*v))) : std::nullopt;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

QString Real(float v, const char* unit)
{
    // NaN and infinities, for example a field of four FF bytes, show "---".
    if (!std::isfinite(v))
        return QStringLiteral("---");
    // Two decimals, then the unit: 12.5 with " л" gives "12.50 л".
    return QString::asprintf("%.2f", double(v)) + QString::fromUtf8(unit);
}

} // namespace

const std::array<QString, kConverterRows>& ConverterCaptions()
{
    static const std::array<QString, kConverterRows> captions{
        "Общий расход топлива",  "Общий пробег ТС",      "Моточасы",
        "Уровень топлива в баке", "Температура двигателя", "Скорость ТС",
        "Обороты двигателя",      "Пробег до ТО",          "Нагрузка на ось №1",
        "Нагрузка на ось №2",     "Нагрузка на ось №3",    "Нагрузка на ось №4",
        "Нагрузка на ось №5",     "Нагрузка на ось №6",    "Контролерры аварии",
        "Уровень жидкости",       "Состояние с/х техники", "Время жатки",
        "Уборочная площадь",      "Производительность",    "Кол. собраного урожая",
        "Влажность зерна",        "Обор. молот. барабана", "Зазор подбарабанья",
        "Положение педали газа",  "Нагрузка на двигатель", "Флаг охраны"};
    return captions;
}

void DecodeConverterReport(std::span<const std::uint8_t> report, ConverterView& view)
{
    const Fields f(report);
    // Byte 0 is the converter type. An empty report changes nothing, not even the report count.
    const auto type = f.unsignedAt(0, 1);
    if (!type)
        return;
    // The program number in bytes 1–2 and the report count are updated for any type. Unknown types
    // then stop at the next check.
    if (const auto number = f.unsignedAt(1, 2))
        view.programNumber = QString::number(*number);
    ++view.reports;
    const int t = int(*type);
    if (t != kCanLog && t != kCantec)
        return;
    view.lastType = t;
    const bool canLog = t == kCanLog;
    auto& column = canLog ? view.canLog : view.cantec;
    const auto set = [&](int row, const std::optional<QString>& text) {
        if (text)
            column[std::size_t(row)] = *text;
    };
    const auto real = [&](std::size_t offset, const char* unit) -> std::optional<QString> {
        const auto v = f.f32(offset);
        return v ? std::optional(Real(*v, unit)) : std::nullopt;
    };
    const auto integer = [&](std::size_t offset, std::size_t size, bool isSigned, const char* unit)
        -> std::optional<QString> {
        const auto v = f.unsignedAt(offset, size);
        if (!v)
            return std::nullopt;
        // Sign extension moves the field's top bit up to bit 63 and shifts back arithmetically.
        // For the 2-byte field 0xFFF6 the shift is 48 and the result is -10.
        const unsigned shift = unsigned(64 - 8 * size);
        const qint64 n = isSigned ? qint64(*v << shift) >> shift : qint64(*v);
        return QString::number(n) + QString::fromUtf8(unit);
    };

    set(kFuelUsed, real(3, " л"));
    set(kDistance, real(7, " км"));
    // Engine hours arrive as minutes and are shown in whole hours: 100 minutes give "2 час".
    if (const auto minutes = f.unsignedAt(11, 4))
        set(kEngineHours, QString::asprintf("%.f час", double(*minutes) / 60));
    set(kFuelLevel, real(15, " %"));
    set(kEngineTemperature, integer(19, 2, true, " С°"));
    set(kVehicleSpeed, integer(21, 2, false, " км/ч"));
    set(kEngineSpeed, integer(23, 2, false, " об/мин"));
    set(kServiceDistance, integer(25, 4, true, " км"));
    // CAN-LOG reports carry six axle loads at offsets 29 to 49, CANTEC reports five at 29 to 45,
    // so the sixth axle row of the CANTEC column is not written here.
    for (int axle = 0; axle < (canLog ? 6 : 5); ++axle)
        set(kAxle1 + axle, real(29 + 4 * std::size_t(axle), " кг"));
    // Every field from offset 53 on is decoded for CAN-LOG reports only.
    if (!canLog)
        return;
    if (const auto v = f.unsignedAt(53, 4))
        set(kSecurityFlags, QString::asprintf("S%06X", unsigned(*v)));
    if (const auto v = f.unsignedAt(57, 4))
        set(kCrashControllers, QString::asprintf("P%08X", unsigned(*v)));
    set(kFluidLevel, real(61, " %"));
    if (const auto v = f.unsignedAt(65, 8))
        set(kMachineState, QStringLiteral("WA%1").arg(*v, 12, 16, QLatin1Char('0')).toUpper());
    set(kHeaderTime, real(73, " часов"));
    set(kHarvestedArea, real(77, " Га"));
    set(kPerformance, real(81, " Га/час"));
    set(kHarvestAmount, real(85, " тонн"));
    set(kGrainMoisture, real(89, " %"));
    set(kDrumSpeed, integer(93, 2, false, " об/мин"));
    set(kConcaveClearance, integer(95, 2, false, " мм"));
    set(kGasPedal, integer(97, 1, false, " %"));
    set(kEngineLoad, integer(98, 1, true, " %"));
}

QByteArray ConverterJsonLine(const ConverterView& view)
{
    QJsonObject values;
    // With lastType 0, before any known report, the CAN-LOG column is used and the converter name
    // is empty.
    const auto& column = view.lastType == kCantec ? view.cantec : view.canLog;
    for (int row = 0; row < kConverterRows; ++row) {
        // Empty texts are left out, so rows never filled do not appear in the JSON.
        if (!column[std::size_t(row)].isEmpty())
            values.insert(ConverterCaptions()[std::size_t(row)], column[std::size_t(row)]);
    }
    QJsonObject json{{QStringLiteral("converter"),
                      view.lastType == kCantec  ? QStringLiteral("CANTEC")
                      : view.lastType == kCanLog ? QStringLiteral("CAN-LOG")
                                                 : QString()},
                     {QStringLiteral("Номер выдаваемой программы CAN-LOG"), view.programNumber},
                     {QStringLiteral("values"), values}};
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

QByteArray ConverterRequest() { return QueryRequest(kReplyCanValues); }

QByteArray ProgramNumberRequest(std::uint16_t number)
{
    // The code byte comes first, then the low byte, then the high byte: number 0x0102 gives the
    // code, 02, 01.
    return QByteArray(1, char(kRequestCanProgram)) + char(number & 0xFF) + char(number >> 8);
}

} // namespace orbel::can
