#pragma once

#include <QString>

namespace orbel {

// How the engine asks the user. The GUI shows message boxes; tests and the
// CLI answer from a script.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void warning(const QString& title, const QString& text) = 0;
    virtual void information(const QString& title, const QString& text) = 0;
    virtual bool question(const QString& title, const QString& text) = 0; // true = yes
};

inline const QString kWarningTitle = QStringLiteral("Внимание!");

} // namespace orbel
