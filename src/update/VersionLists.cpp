/*
 * Parses the update server's version lists and decides which listed version, if any, is newer than
 * the installed one. A small Scanner reads each item the scanf way. The program, terminal
 * firmware, RTK and GNSS comparisons each read the installed version first and return nothing when
 * it cannot be read. They then walk the items in list order and build an UpdateOffer from the
 * first newer one. Firmware directories come from a table keyed by device type, and the last-check
 * date is written in one format and read back in several.
 */
#include "update/VersionLists.h"

#include <QRegularExpression>
#include <QStringView>

#include <cmath>
#include <cstdlib>

namespace orbel::update {

namespace {

// Reads an item the way its "%d.%d"-style pattern describes: whitespace in
// the pattern matches any run of blanks, numbers may carry a sign, anything
// after the last field is ignored. Numbers too long for an int fail.
class Scanner {
public:
    explicit Scanner(QStringView text)
        : m_text(text)
    {
    }

    // Reads an optional sign, then ASCII digits only. A lone sign or no digits fails, leaving the
    // position after any blanks. More than nine digits also fail, so toInt never overflows:
    // "-12.5" gives -12 and leaves the position on the point.
    bool number(int& out)
    {
        skipBlanks();
        qsizetype end = m_pos;
        if (end < m_text.size() && (m_text[end] == u'-' || m_text[end] == u'+'))
            ++end;
        const qsizetype digitsFrom = end;
        while (end < m_text.size() && m_text[end].isDigit() && m_text[end].unicode() < 128)
            ++end;
        if (end == digitsFrom || end - digitsFrom > 9)
            return false;
        out = m_text.mid(m_pos, end - m_pos).toInt();
        m_pos = end;
        return true;
    }

    // Unlike number and word, no blanks are skipped first, so "1 .2" fails at the point.
    bool literal(QChar c)
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    // A run of at most maxLength non-blank characters ("%5s").
    bool word(QString& out, int maxLength)
    {
        skipBlanks();
        const qsizetype from = m_pos;
        // Stops at a blank or after maxLength characters. With length 5, "CSM23X 1.2" gives
        // "CSM23", and the following number then fails on the X.
        while (m_pos < m_text.size() && m_pos - from < maxLength && !m_text[m_pos].isSpace())
            ++m_pos;
        out = m_text.mid(from, m_pos - from).toString();
        return !out.isEmpty();
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

struct Triple {
    int first = 0;
    int major = 0;
    int minor = 0;
};

// "%d" sep "%d.%d"
std::optional<Triple> ReadTriple(const QString& text, QChar separator)
{
    // With ':' as separator, "21:2.05" gives 21, 2 and 5. The leading zero of a minor is lost, so
    // 2.05 and 2.5 compare equal.
    Scanner s(text);
    Triple t;
    if (s.number(t.first) && s.literal(separator) && s.number(t.major) && s.literal(u'.') && s.number(t.minor))
        return t;
    return std::nullopt;
}

struct NamedVersion {
    QString name;
    int major = 0;
    int minor = 0;
};

// "%5s %d.%d"
std::optional<NamedVersion> ReadNamedVersion(const QString& text)
{
    constexpr int kNameLength = 5;
    Scanner s(text);
    NamedVersion v;
    if (s.word(v.name, kNameLength) && s.number(v.major) && s.literal(u'.') && s.number(v.minor))
        return v;
    return std::nullopt;
}

// Compares by major first, then minor: 2.10 is newer than 2.9, 3.0 is newer than 2.9, and equal
// versions are not newer.
bool Newer(int major, int minor, int currentMajor, int currentMinor)
{
    return major > currentMajor || (major == currentMajor && minor > currentMinor);
}

QString WithoutFirstPoint(QString text)
{
    // Only the first point goes: "CSM23 2.06" becomes "CSM23 206".
    if (const qsizetype point = text.indexOf(u'.'); point >= 0)
        text.remove(point, 1);
    return text;
}

struct FirmwareFamily {
    const char* type;
    const char* directory;
};

// Types 2611 and 2612 share one directory. A type not in the table has no firmware list and gets
// no firmware offer.
constexpr FirmwareFamily kFirmwareFamilies[] = {
    {"2611", "/downloads/TK-2611/"},
    {"2612", "/downloads/TK-2611/"},
    {"2614", "/downloads/TK-2614/"},
};

const FirmwareFamily* FamilyOf(const QString& deviceType)
{
    for (const FirmwareFamily& f : kFirmwareFamilies) {
        if (deviceType == QLatin1String(f.type))
            return &f;
    }
    return nullptr;
}

const QString kLastCheckFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

} // namespace

QStringList VersionListItems(const QString& text)
{
    // Either line break alone splits, so "\r\n" leaves an empty piece that SkipEmptyParts drops. A
    // line of only blanks is dropped after trimming.
    static const QRegularExpression kLineBreak(QStringLiteral("[\r\n]"));
    QStringList items;
    for (const QString& line : text.split(kLineBreak, Qt::SkipEmptyParts)) {
        const QString item = line.trimmed();
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

double HardwareNumber(const QString& text)
{
    bool ok = false;
    const double h = text.trimmed().toDouble(&ok);
    // Unreadable, negative, infinite or too large values all become 0, so a "---" hardware text
    // gives 0.
    return ok && std::isfinite(h) && h >= 0 && h < 1e6 ? h : 0.0;
}

int HardwareKey(double h)
{
    // A whole number is its own key (2.0 gives 2). Otherwise one decimal place is kept, so 2.1
    // gives 21 and 2.15 also gives 21.
    if (h == std::trunc(h))
        return int(h);
    // One decimal place is meant: 2.1 * 10 may fall just short of 21.
    return int(std::trunc(h * 10 + 1e-9));
}

QString CurrentFirmwareVersion(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("---") || text == QLatin1String("0"))
        return {};
    // "12.345.6" is cut to "12.34" before the character check, so only the first five characters
    // must be digits or points.
    const QString cut = text.left(5);
    for (const QChar c : cut) {
        if (!(c == u'.' || (c.isDigit() && c.unicode() < 128)))
            return {};
    }
    return cut;
}

QString CurrentModuleVersion(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("---") || text == QLatin1String("0"))
        return {};
    return text;
}

QString NewerProgramVersion(const QString& list, const QString& current)
{
    int cur[3];
    Scanner own(current);
    // Current must hold three numbers: "2.3.54" reads, but "2.3" does not, and then nothing is
    // offered.
    if (!(own.number(cur[0]) && own.literal(u'.') && own.number(cur[1]) && own.literal(u'.') && own.number(cur[2])))
        return {};
    for (const QString& item : VersionListItems(list)) {
        int v[3];
        Scanner s(item);
        if (!(s.number(v[0]) && s.literal(u'.') && s.number(v[1]) && s.literal(u'.') && s.number(v[2])))
            continue;
        // Items are not sorted here. With current 2.3.54 and a list of "2.3.55" then "2.4.0", the
        // first, 2.3.55, is returned, not the highest.
        if (v[0] > cur[0] || (v[0] == cur[0] && (v[1] > cur[1] || (v[1] == cur[1] && v[2] > cur[2]))))
            return item;
    }
    return {};
}

QString FirmwareListPath(const QString& deviceType)
{
    // For "2612" this gives "/downloads/TK-2611/2612ver.txt".
    const FirmwareFamily* family = FamilyOf(deviceType);
    return family ? QLatin1String(family->directory) + deviceType + QStringLiteral("ver.txt") : QString();
}

std::optional<UpdateOffer> FirmwareOffer(const QString& list, const QString& deviceType,
                                         const QString& current, double hardware)
{
    const FirmwareFamily* family = FamilyOf(deviceType);
    int curMajor = 0;
    int curMinor = 0;
    Scanner own(current);
    if (!family || !(own.number(curMajor) && own.literal(u'.') && own.number(curMinor)))
        return std::nullopt;
    // Items read as "key:major.minor". With type 2611, current "2.05" and hardware 2.1, key 21
    // matches "21:2.06". newVersion is the five characters after the colon, "2.06", and the file
    // is "2611rev2.1.tfw" under the family's directory.
    const int key = HardwareKey(hardware);
    for (const QString& item : VersionListItems(list)) {
        const auto t = ReadTriple(item, u':');
        if (!t || t->first != key || !Newer(t->major, t->minor, curMajor, curMinor))
            continue;
        const QString fileName = deviceType + QStringLiteral("rev") + QString::number(hardware, 'f', 1)
            + QStringLiteral(".tfw");
        return UpdateOffer{item.mid(item.indexOf(u':') + 1, 5), fileName,
                           QLatin1String(family->directory) + fileName};
    }
    return std::nullopt;
}

std::optional<UpdateOffer> RtkOffer(const QString& list, const QString& current, double hardware)
{
    if (current.isEmpty())
        return std::nullopt;
    // Only the up to two digits after the first point are compared; major is ignored. "1.07" gives
    // minor 7. No point or unreadable digits give 0, so any item with a positive minor counts as
    // newer.
    const qsizetype point = current.indexOf(u'.');
    bool ok = false;
    const int parsedMinor = point >= 0 ? current.mid(point + 1, 2).toInt(&ok) : 0;
    const int curMinor = ok ? parsedMinor : 0;
    // Unlike the firmware key, the decimal is dropped: hardware 3.5 matches items keyed 3.
    const int key = int(std::trunc(hardware));
    for (const QString& item : VersionListItems(list)) {
        const auto t = ReadTriple(item, u':');
        if (!t || t->first != key || t->minor <= curMinor)
            continue;
        // The file name takes the digits after the colon with the first point removed: "3:1.08"
        // gives "108".
        const QString digits = [&] {
            const QString bare = WithoutFirstPoint(item);
            return bare.mid(bare.indexOf(u':') + 1, 5);
        }();
        // Every offer links the same fixed path, whatever the item's version.
        return UpdateOffer{item.mid(item.indexOf(u':') + 1, 5),
                           QStringLiteral("NV08C_RTK_FW_ ") + digits + QStringLiteral(".bin"), kRtkFilePath};
    }
    return std::nullopt;
}

std::optional<UpdateOffer> GnssOffer(const QString& list, const QString& current)
{
    // Current reads as a name of up to five characters plus a version, such as "CSM23 2.05". The
    // name "CSM23" selects the p2 file variant; any other name selects p3.
    const auto own = ReadNamedVersion(current);
    if (!own)
        return std::nullopt;
    const QString variant = own->name == QLatin1String("CSM23") ? QStringLiteral("p2") : QStringLiteral("p3");
    for (const QString& listed : VersionListItems(list)) {
        // List items separate name and version with a colon, which becomes a blank so the same
        // reader applies. "CSM23:2.06" against current "CSM23 2.05" gives "2.06" and
        // "nv08_p2_CSM_206.nvp".
        const QString item = QString(listed).replace(u':', u' ');
        const auto v = ReadNamedVersion(item);
        if (!v || !own->name.contains(v->name) || !Newer(v->major, v->minor, own->major, own->minor))
            continue;
        const QString bare = WithoutFirstPoint(item);
        const QString digits = bare.mid(bare.indexOf(u' ') + 1, 5);
        const QString fileName = QStringLiteral("nv08_") + variant + QStringLiteral("_CSM_") + digits
            + QStringLiteral(".nvp");
        return UpdateOffer{item.mid(item.indexOf(u' ') + 1, 5), fileName,
                           QStringLiteral("/downloads/TK-2611/") + fileName};
    }
    return std::nullopt;
}

bool ProgramCheckDue(bool autoUpdate, int period, const QString& lastCheck, const QDateTime& now)
{
    // An empty stored date, or automatic checking turned off, makes the check due at once.
    if (lastCheck.isEmpty() || !autoUpdate)
        return true;
    const auto last = ReadLastCheck(lastCheck);
    if (!last)
        return false;
    // The absolute difference is counted in whole days, so a clock set back is measured too. For
    // example, 36 hours gives 1, which is due for daily but not for weekly.
    const qint64 days = std::llabs(last->secsTo(now)) / (24 * 3600);
    switch (period) {
    case 1:
        return days > 0;
    case 2:
        return days >= 7;
    case 3:
        return days >= 30;
    default:
        // Period 0 and any value outside 1..3 mean a check on every start.
        return true;
    }
}

QString LastCheckText(const QDateTime& when)
{
    return when.toString(kLastCheckFormat);
}

std::optional<QDateTime> ReadLastCheck(const QString& text)
{
    // The formats are tried in order, then ISO 8601. Dates stored with a one-digit hour, without
    // seconds or without a time therefore still read.
    for (const QString& format : {kLastCheckFormat, QStringLiteral("dd.MM.yyyy h:mm:ss"),
                                  QStringLiteral("dd.MM.yyyy hh:mm"), QStringLiteral("dd.MM.yyyy")}) {
        const QDateTime when = QDateTime::fromString(text.trimmed(), format);
        if (when.isValid())
            return when;
    }
    const QDateTime iso = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    return iso.isValid() ? std::optional<QDateTime>(iso) : std::nullopt;
}

} // namespace orbel::update
