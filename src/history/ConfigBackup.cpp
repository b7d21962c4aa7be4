/*
 * Runs a step machine over TerminalSession's asynchronous configuration reads, writes and
 * restart-follow signals. save() reads the configuration into m_image and stores it in the
 * history. verify() reads it again and compares; when the read fails or the image differs, it asks
 * whether to write the copy back and then waits for the write and the restart. Each handler
 * returns early unless m_step is its own step, so session signals started by other callers are
 * ignored. Results come back through saved() or verified(), each emitted after m_step has gone
 * back to Idle.
 */
#include "history/ConfigBackup.h"

#include "core/Prompts.h"
#include "history/ConfigHistoryKeeper.h"
#include "link/TerminalSession.h"

namespace orbel {

ConfigBackup::ConfigBackup(TerminalSession& session, Prompts& prompts, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_prompts(prompts)
{
    connect(&session, &TerminalSession::configReadFinished, this, &ConfigBackup::onReadFinished);
    connect(&session, &TerminalSession::configWriteFinished, this, &ConfigBackup::onWriteFinished);
    connect(&session, &TerminalSession::restartAfterWriteFinished, this, &ConfigBackup::onRestartFollowed);
}

void ConfigBackup::save()
{
    // The step is set before the read starts so that onReadFinished takes its result.
    m_step = Step::Saving;
    if (!m_session.readConfigCopy()) {
        m_step = Step::Idle;
        emit saved(false);
    }
}

void ConfigBackup::verify()
{
    // With no saved image (backup off, or its read failed), verification reports false without
    // reading the terminal.
    if (m_image.isEmpty()) {
        emit verified(false);
        return;
    }
    m_step = Step::Verifying;
    if (!m_session.readConfigCopy())
        endVerify(false);
}

bool ConfigBackup::writeFile()
{
    QString error;
    // An empty path means failure, with the reason in `error`; m_path keeps its earlier value
    // then.
    const QString path = KeepSessionImage(m_history, m_session, m_image, &error);
    if (path.isEmpty()) {
        m_session.addMessage(QStringLiteral("конфигурация не сохранена: ") + error);
        return false;
    }
    m_path = path;
    return true;
}

void ConfigBackup::onReadFinished(bool ok)
{
    if (m_step != Step::Saving && m_step != Step::Verifying)
        return;
    if (m_step == Step::Saving) {
        m_step = Step::Idle;
        // A failed read clears the image, so a later verify() reports false at once.
        m_image = ok ? m_session.configImage() : QByteArray();
        const bool savedOk = ok && writeFile();
        if (savedOk)
            m_session.addMessage(QStringLiteral("конфигурация терминала сохранена: ") + m_path);
        emit saved(savedOk);
        return;
    }
    if (ok)
        KeepSessionImageOrNotify(m_history, m_session, m_session.configImage());
    // The comparison is byte for byte against the image taken before the update.
    if (ok && m_session.configImage() == m_image) {
        m_session.addMessage(QStringLiteral("конфигурация терминала совпадает с сохранённой до обновления"));
        endVerify(true);
        return;
    }
    const QString question = ok
        ? QStringLiteral("Конфигурация терминала после обновления отличается от сохранённой копии\r")
        : QStringLiteral("Не удалось считать конфигурацию терминала после обновления.\rСохранённая копия: ");
    // Declining leaves the terminal as it is, ends verification as false, and logs where the
    // backup is.
    if (!m_prompts.question(kWarningTitle, question + m_path + QStringLiteral("\rЗаписать сохранённую конфигурацию в терминал?"))) {
        m_session.addMessage(QStringLiteral("резервная копия конфигурации: ") + m_path);
        endVerify(false);
        return;
    }
    // Restoring is set before the write so that the write and restart handlers take their results.
    m_step = Step::Restoring;
    if (!m_session.writeConfig(m_image)) {
        m_session.addMessage(QStringLiteral("конфигурация не восстановлена, резервная копия: ") + m_path);
        endVerify(false);
    }
}

void ConfigBackup::onWriteFinished(bool ok)
{
    if (m_step != Step::Restoring)
        return;
    if (!ok) {
        m_session.addMessage(QStringLiteral("конфигурация не восстановлена, резервная копия: ") + m_path);
        endVerify(false);
        return;
    }
    // The terminal restarts with the stored configuration; the session
    // follows it and reports its return.
}

void ConfigBackup::onRestartFollowed(bool back)
{
    if (m_step != Step::Restoring)
        return;
    // The terminal did not come back after the write-back, so verification ends as false.
    if (!back) {
        endVerify(false);
        return;
    }
    m_session.addMessage(QStringLiteral("конфигурация восстановлена из резервной копии"));
    endVerify(true);
}

void ConfigBackup::endVerify(bool same)
{
    m_step = Step::Idle;
    emit verified(same);
}

} // namespace orbel
