/*
 * An interface for putting text on the clipboard.
 */
#pragma once

#include <QString>

namespace orbel {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
};

} // namespace orbel
