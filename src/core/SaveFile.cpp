/*
 * Writes files so that a target changes only after every byte has reached the disk. SaveThrough
 * and SaveWhole go through QSaveFile. SaveSettings edits a copy of an INI file in a temporary
 * folder, reads it back through a second file and compares it with what QSettings held before
 * writing the file. SaveStream collects data in a ".part" file, then renames it over the target or
 * keeps its whole units for the user.
 */
#include "core/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace orbel {

namespace {

// Replaces `to` by `from` in one step (QFile::rename refuses an existing target).
bool ReplaceFile(const QString& from, const QString& to, QString* error)
{
    // A UTF-16 path keeps names with non-ASCII characters intact. std::filesystem::rename replaces
    // an existing file at the target.
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            code);
    if (code && error)
        *error = QString::fromLocal8Bit(code.message());
    return !code;
}

} // namespace

bool SaveThrough(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A write the disk cut short sets no error in Qt: the reason is the
    // failed system call's.
    errno = 0;
    // errno is read at once, before commit() or cancelWriting() can overwrite it with a call of
    // their own.
    const bool written = write(file) && file.flush();
    const int code = errno;
    if (written && file.commit())
        return true;
    // The reason comes from errno only when the write itself failed and set it. A failed commit,
    // or a write that left errno at zero, reports the file's own error text.
    if (error)
        *error =
            !written && code != 0 ? QString::fromStdString(std::generic_category().message(code)) : file.errorString();
    // Dropping the temporary file leaves any old file at `path` as it was.
    file.cancelWriting();
    return false;
}

bool SaveWhole(const QString& path, QByteArrayView bytes, QString* error)
{
    return SaveThrough(
        path, [&](QIODevice& file) { return file.write(bytes.data(), bytes.size()) == bytes.size(); }, error);
}

namespace {

// A value as the INI text gives it back: numbers and flags as their text, a
// list of one as its only item, no list as nothing.
QString IniText(const QVariant& value)
{
    // QString and QStringList share one case, so "a" and a list holding only "a" both give "a".
    // Byte arrays compare as hex text.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QStringList:
        return value.toStringList().join(u'\n');
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toHex());
    default:
        return value.toString();
    }
}

QMap<QString, QString> IniTexts(const QSettings& ini)
{
    QMap<QString, QString> texts;
    for (const QString& key : ini.allKeys())
        texts.insert(key, IniText(ini.value(key)));
    return texts;
}

QByteArray ReadAll(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = *ok ? file.readAll() : QByteArray();
    *ok = *ok && file.error() == QFileDevice::NoError;
    return bytes;
}

} // namespace

bool SaveSettings(const QString& path, const std::function<void(QSettings&)>& change, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // The work folder sits beside the target and is removed with both files when `work` goes out
    // of scope.
    QTemporaryDir work(path + QStringLiteral(".XXXXXX"));
    if (!work.isValid())
        return fail(work.errorString());
    const QString draft = work.filePath(QStringLiteral("draft.ini"));
    const QString check = work.filePath(QStringLiteral("check.ini"));
    bool read = true;
    // A missing file is not read, so `read` stays true and QSettings starts the draft empty. An
    // unreadable file gives an empty draft, but `read` turns false and the next check stops before
    // the draft is used.
    if (QFileInfo::exists(path) && !SaveWhole(draft, ReadAll(path, &read), error))
        return false;
    if (!read)
        return fail(QStringLiteral("cannot read the old file"));
    QMap<QString, QString> expected;
    {
        QSettings ini(draft, QSettings::IniFormat);
        // Every change goes to the draft, so the target is untouched if anything below fails.
        change(ini);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return fail(QStringLiteral("cannot write settings"));
        // These are the values QSettings holds after sync(), kept to compare with what the disk
        // gives back.
        expected = IniTexts(ini);
    }
    // A fresh name: QSettings would answer from its cache for the draft.
    const QByteArray bytes = ReadAll(draft, &read);
    // When SaveWhole fails, it has already written its reason to `error`, so only a failed read
    // needs a reason of its own.
    if (!read || !SaveWhole(check, bytes, error))
        return read ? false : fail(QStringLiteral("cannot read settings back"));
    // A draft cut short loses keys or values, so its reloaded map differs from `expected`.
    if (IniTexts(QSettings(check, QSettings::IniFormat)) != expected)
        return fail(QStringLiteral("settings were cut short on disk"));
    // The bytes that were checked are the ones written, not a new output of QSettings.
    return SaveWhole(path, bytes, error);
}

QString PartPath(const QString& target) { return target + QStringLiteral(".part"); }

QString CannotSaveText(const QString& path, const QString& reason)
{
    return QStringLiteral("Не могу сохранить файл!\r%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString PartKeptText(const QString& part)
{
    return QStringLiteral("Принятые данные сохранены в файле ") + QDir::toNativeSeparators(part);
}

SaveStream::~SaveStream() { discard(); }

bool SaveStream::open(const QString& target)
{
    // An open earlier stream is dropped first, deleting its part, before this one opens.
    discard();
    m_target = target;
    m_size = 0;
    m_failed = false;
    m_error.clear();
    m_file.setFileName(PartPath(target));
    // A folder could never take the part's place.
    if (QFileInfo(target).isDir()) {
        m_error = QString::fromStdString(std::generic_category().message(EISDIR));
        return false;
    }
    // Truncate empties any part already there. Unbuffered makes a full disk fail the very write
    // that hit it.
    m_active = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    if (!m_active)
        m_error = m_file.errorString();
    return m_active;
}

bool SaveStream::openPart(const QString& target)
{
    discard();
    m_target = target;
    m_failed = false;
    m_error.clear();
    m_file.setFileName(PartPath(target));
    m_active = m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    // The size starts from what the kept part already holds, so keepPart() counts whole units over
    // both sessions.
    m_size = m_active ? m_file.size() : 0;
    if (!m_active)
        m_error = m_file.errorString();
    return m_active;
}

bool SaveStream::append(QByteArrayView bytes)
{
    if (!m_active || m_failed)
        return false;
    // A short write is retried, so that a full disk gives its own reason.
    for (qsizetype at = 0; at < bytes.size();) {
        // QFile may write fewer bytes than asked. The loop writes the rest, and a result of zero
        // or less ends the stream with the file's error.
        const qint64 written = m_file.write(bytes.data() + at, bytes.size() - at);
        if (written <= 0) {
            m_error = m_file.errorString();
            m_failed = true;
            return false;
        }
        m_size += written;
        at += written;
    }
    return true;
}

// A failed commit leaves the stream active: the caller keeps or drops the part.
bool SaveStream::commit(const QString& target)
{
    if (!m_active || m_failed)
        return false;
    if (!target.isEmpty())
        m_target = target;
    const bool flushed = m_file.flush();
    // The file is closed before the rename, so the rename moves a finished file.
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError) {
        m_error = m_file.errorString();
        m_failed = true;
        return false;
    }
    if (!ReplaceFile(m_file.fileName(), m_target, &m_error)) {
        m_failed = true;
        return false;
    }
    // After a failure m_active stays true, so discard() or keepPart() can still deal with the
    // part.
    m_active = false;
    return true;
}

void SaveStream::discard()
{
    // A committed stream has no part left, so there is nothing to delete.
    if (!m_active)
        return;
    m_active = false;
    m_file.close();
    QFile::remove(m_file.fileName());
}

QString SaveStream::keepPart(qint64 unit)
{
    if (!m_active)
        return {};
    m_active = false;
    m_file.close();
    // 1030 bytes with a unit of 512 give 1024, and the part is cut to that size. 300 bytes give 0,
    // so the part is deleted and the result is empty.
    const qint64 whole = m_size - m_size % unit;
    if (whole == 0 || !QFile::resize(m_file.fileName(), whole)) {
        QFile::remove(m_file.fileName());
        return {};
    }
    return m_file.fileName();
}

} // namespace orbel
