#pragma once

#include "link/ReplyRecord.h"

#include <QString>

#include <cstdint>

namespace orbel {

using IdentSlot = decltype(ReplyRecord::ident);

enum class IdentityField { Type, Hardware, Software, Gnss, Gsm, Imei };

// A text field as the terminal sent it: from its offset up to the first zero
// byte, running on past its field when it fills it, at most 39 characters
// and never past the slot.
QString IdentityText(const IdentSlot& slot, IdentityField field);
// The same text as the information panel shows it: "err" when it is longer
// than its field allows.
QString IdentityShownText(const IdentSlot& slot, IdentityField field);
// What an identity field shows before the first identity reply.
inline const QString kIdentityPlaceholder = QStringLiteral("---");

// The whole identity as the information panel shows it.
struct Identity {
    QString type;
    std::uint32_t id = 0;
    QString hardware;
    QString software;
    QString gnss;
    QString gsm;
    QString imei;
    std::uint32_t mileage = 0;
};

Identity DecodeIdentity(const IdentSlot& slot);

// Whether the last identity reply filled the whole slot. A shorter one (down
// to the bare reply code) would show what an earlier reply left behind, or
// nothing, as if it were the terminal's identity.
bool IdentityComplete(const ReplyRecord& record);

} // namespace orbel
