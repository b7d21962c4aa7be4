/*
 * Checks the byte layout table against the settings layout: each stored setting has exactly one
 * row, each plain-encoded descriptor agrees with its row on offset, width and bit, and setting a
 * row's value through the form changes only the bytes the row declares. For each row, and for each
 * terminal its models map to, CheckRow resets a form fixture to the defaults and switches on a
 * gate that gates building. It then applies the row's given values, builds an image, applies the
 * probe value or action, builds again and compares the two images. Bytes at or past the CRC
 * offset, and bytes the row lists as also written, are allowed to differ.
 */
#include "ByteLayoutTable.h"
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/model/Section.h"

#include <QSet>

#include <algorithm>

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

namespace {

// Searches the table linearly by setting name and returns the first matching row, or null when
// there is none; both tests use the null result to skip or report the setting.
const LayoutRow* RowOf(const QString& name)
{
    for (const LayoutRow& row : ByteLayoutTable())
        if (row.name == name)
            return &row;
    return nullptr;
}

// True when the row lists this offset among the extra bytes it may change; the bit mask paired
// with each offset is not looked at here.
bool AlsoWritten(const LayoutRow& row, int offset)
{
    return std::any_of(row.also.begin(), row.also.end(), [&](const auto& also) { return also.first == offset; });
}

// Other stands for every model except the 2612, so a row for all models is checked twice and a
// restricted row once.
std::vector<TerminalModel> TerminalsOf(Models models)
{
    switch (models) {
    case Models::Only2612:
        return {TerminalModel::M2612};
    case Models::Except2612:
        return {TerminalModel::Other};
    case Models::All:
        break;
    }
    // Reached only for Models::All, which breaks out of the switch.
    return {TerminalModel::Other, TerminalModel::M2612};
}

std::string Hex(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }

// Builds the prefix of each failure message; a row "X" at offset 40, bit 3, on the 2612 gives "X
// at 40 bit 3 (model 2612)".
std::string Where(const LayoutRow& row, TerminalModel terminal)
{
    QString where = QStringLiteral("%1 at %2").arg(row.name).arg(row.offset);
    if (row.bit >= 0)
        where += QStringLiteral(" bit %1").arg(row.bit);
    where += terminal == TerminalModel::M2612 ? QStringLiteral(" (model 2612)") : QStringLiteral(" (other models)");
    return where.toStdString();
}

// A value set as the user sets it: a list entry is chosen by its text.
void SetThroughForm(FormFixture& f, const QString& name, const QVariant& value)
{
    const Control& c = f.model.control(name);
    // Only a string given for a combo box is looked up among its items; an int for a combo box,
    // and every other control, goes to setValue unchanged.
    if (c.kind == ControlKind::ComboBox && value.typeId() == QMetaType::QString) {
        const int index = int(c.items.indexOf(value.toString()));
        // ASSERT in a void helper returns from this helper only, so the caller goes on and builds
        // without the value.
        ASSERT_GE(index, 0) << name.toStdString() << " has no entry " << value.toString().toStdString();
        f.form.setValue(name, index);
        return;
    }
    f.form.setValue(name, value);
}

// Builds the image before and after the row's value, from the reset defaults
// with the setting's gate on, and checks the field and every other byte.
void CheckRow(const LayoutRow& row, TerminalModel terminal)
{
    const std::string where = Where(row, terminal);
    FormFixture f;
    ResetToDefaultsForTest(f, terminal);
    const Descriptor& d = f.model.descriptor(row.name);
    // Other gates stay as the reset left them.
    if (d.gate && d.gate->gatesBuild)
        f.form.setValue(d.gate->control, true);
    // Given values set up the context the probe needs; they go in before the first build so their
    // bytes never count as changes.
    for (const auto& [control, value] : row.given)
        SetThroughForm(f, control, value);
    const ConfigImage before = Build(f.model, terminal);
    // A fixed row has no probe: the reset image must already hold the row's bytes.
    if (row.fixed) {
        EXPECT_EQ(Hex(Bytes(before, row.offset, row.width)), Hex(row.bytes)) << where;
        return;
    }
    // An action lets a row reach its value through form steps other than one setValue.
    if (row.act)
        row.act(f.form);
    else
        SetThroughForm(f, row.name, row.value);
    const ConfigImage after = Build(f.model, terminal);

    // For a bit row the first byte of row.bytes is the wanted bit. Example: offset 40, bit 3, byte
    // 0x00 before and 0x08 after gives was 0, got 1, and others (0x00 ^ 0x08) & ~0x08 = 0.
    if (row.bit >= 0) {
        const int want = row.bytes.at(0);
        const int was = (before[std::size_t(row.offset)] >> row.bit) & 1;
        const int got = (after[std::size_t(row.offset)] >> row.bit) & 1;
        EXPECT_EQ(got, want) << where << ": expected bit " << want << ", got " << got;
        // A probe that leaves the bit as it was would pass without proving that the setting writes
        // there.
        EXPECT_NE(was, want) << where << ": the probe value does not change the bit";
        const int others = (before[std::size_t(row.offset)] ^ after[std::size_t(row.offset)]) & ~(1 << row.bit);
        // When the row's own byte is also listed, its other bits may change; the loop below checks
        // them if a mask is given.
        if (!AlsoWritten(row, row.offset)) {
            EXPECT_EQ(others, 0) << where << ": other bits of the byte changed as well";
        }
    } else {
        // A whole-field row compares all width bytes as hex, and the probe must differ from the
        // reset bytes for the same reason as a bit row.
        EXPECT_EQ(Hex(Bytes(after, row.offset, row.width)), Hex(row.bytes)) << where << ": expected vs got";
        EXPECT_NE(Hex(Bytes(before, row.offset, row.width)), Hex(row.bytes))
            << where << ": the probe value is already the reset value";
    }
    for (const auto& [offset, bits] : row.also) {
        // A negative mask allows any change in that byte; a mask of zero or more must equal before
        // XOR after exactly.
        if (bits >= 0) {
            EXPECT_EQ(before[std::size_t(offset)] ^ after[std::size_t(offset)], bits)
                << where << ": the bits it flips in byte " << offset;
        }
    }
    std::vector<int> stray;
    for (int offset : Differences(before, after)) {
        const bool own = offset >= row.offset && offset < row.offset + row.width;
        // The CRC changes with any body byte, so bytes from its offset on are never stray.
        const bool crc = offset >= int(kConfigCrcOffset);
        if (!own && !crc && !AlsoWritten(row, offset))
            stray.push_back(offset);
    }
    EXPECT_TRUE(stray.empty()) << where << ": bytes of other settings changed: "
                               << ::testing::PrintToString(stray);
}

} // namespace

// Descriptors that are not stored are ignored, so a row naming one is reported as extra rather
// than accepted.
TEST(ByteLayout, EveryStoredSettingHasExactlyOneRow)
{
    QStringList missing;
    QSet<QString> stored;
    for (const Descriptor* d : ConfigLayout().descriptors) {
        if (!IsStored(*d))
            continue;
        stored.insert(d->name);
        if (!RowOf(d->name))
            missing << d->name;
    }
    QStringList extra;
    QSet<QString> seen;
    QStringList twice;
    for (const LayoutRow& row : ByteLayoutTable()) {
        if (!stored.contains(row.name))
            extra << row.name;
        if (seen.contains(row.name))
            twice << row.name;
        seen.insert(row.name);
    }
    EXPECT_TRUE(missing.isEmpty()) << "stored settings with no layout row: " << missing.join(", ").toStdString();
    EXPECT_TRUE(extra.isEmpty()) << "layout rows with no stored setting: " << extra.join(", ").toStdString();
    EXPECT_TRUE(twice.isEmpty()) << "settings with two rows: " << twice.join(", ").toStdString();
}

// Fields of a plain encoding declare exactly the row's bytes; a wider field
// would not show in the image when its extra bytes stay zero.
TEST(ByteLayout, PlainFieldsDeclareTheRowsBytes)
{
    // Rows with no descriptor, and descriptors encoded as None or Custom, are skipped; only the
    // other encodings must match their row.
    for (const Descriptor* d : ConfigLayout().descriptors) {
        const LayoutRow* row = RowOf(d->name);
        if (!row || d->encoding == Encoding::None || d->encoding == Encoding::Custom)
            continue;
        EXPECT_EQ(d->offset, row->offset) << d->name.toStdString() << ": offset";
        EXPECT_EQ(d->width, row->width) << d->name.toStdString() << ": width";
        // A Bit descriptor must name the row's bit; any other plain encoding needs a whole-byte
        // row, which has bit -1.
        if (d->encoding == Encoding::Bit)
            EXPECT_EQ(d->bit, row->bit) << d->name.toStdString() << ": bit";
        else
            EXPECT_EQ(row->bit, -1) << d->name.toStdString() << ": stored as a bit";
    }
}

TEST(ByteLayout, EachSettingWritesItsOwnBytesOnly)
{
    for (const LayoutRow& row : ByteLayoutTable()) {
        // Rows naming unknown settings are left to the first test to report, since looking up
        // their descriptor in CheckRow would fail.
        if (!ConfigLayout().indexByName.contains(row.name))
            continue; // reported by the row check
        for (TerminalModel terminal : TerminalsOf(row.models))
            CheckRow(row, terminal);
    }
}
