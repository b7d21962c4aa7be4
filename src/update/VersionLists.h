#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace orbel::update {

// Update server paths, relative to the server's base address.
inline const QString kProgramListPath = QStringLiteral("/downloads/TK-2611/confver.txt");
inline const QString kProgramArchivePath = QStringLiteral("/downloads/TK-2611/OrbelConf.zip");
inline const QString kProgramArchiveName = QStringLiteral("OrbelConf.zip");
inline const QString kRtkListPath = QStringLiteral("/downloads/TK-2614/RTKver.txt");
inline const QString kRtkFilePath = QStringLiteral("/downloads/TK-2614/mainapp.img");
inline const QString kGnssListPath = QStringLiteral("/downloads/TK-2611/nv08csmver.txt");

// A newer version found in a list: what the notification shows and where the
// file lies on the server.
struct UpdateOffer {
    QString newVersion;
    QString fileName;
    QString link;
    bool operator==(const UpdateOffer&) const = default;
};

// Items of a version list: one per line (carriage return or line feed),
// trimmed; blank lines are dropped.
QStringList VersionListItems(const QString& text);

// The terminal's hardware version text as a number; 0 when it is not one.
double HardwareNumber(const QString& text);
// The firmware list's key: h when whole, else trunc(h * 10) (2.1 gives 21).
int HardwareKey(double h);

// Current versions as the check compares them: the firmware text cut to five
// characters of digits and points, the module text as it stands; empty
// (nothing to compare) for "---", "0", empty, or a firmware text with other
// characters.
QString CurrentFirmwareVersion(const QString& text);
QString CurrentModuleVersion(const QString& text);

// The first item of the program list newer than current ("2.3.55"); empty
// when there is none or current cannot be read.
QString NewerProgramVersion(const QString& list, const QString& current);

// The terminal firmware list's path for a device type ("2611", "2612",
// "2614"); empty for any other type.
QString FirmwareListPath(const QString& deviceType);
// The first firmware item for this terminal's hardware key that is newer.
std::optional<UpdateOffer> FirmwareOffer(const QString& list, const QString& deviceType,
                                         const QString& current, double hardware);
// RTK module of a 2614: items for trunc(hardware) with a greater minor.
std::optional<UpdateOffer> RtkOffer(const QString& list, const QString& current, double hardware);
// GNSS module of the other types: items whose module name the current
// version's name contains, with a greater version.
std::optional<UpdateOffer> GnssOffer(const QString& list, const QString& current);

// Whether the automatic program check is due. period: 0 every start,
// 1 daily, 2 weekly, 3 monthly. An unreadable stored date skips the check.
bool ProgramCheckDue(bool autoUpdate, int period, const QString& lastCheck, const QDateTime& now);
// The stored form of the last-check date, and its reading back.
QString LastCheckText(const QDateTime& when);
std::optional<QDateTime> ReadLastCheck(const QString& text);

} // namespace orbel::update
