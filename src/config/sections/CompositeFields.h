#pragma once

#include "config/model/ControlKey.h"
#include "config/model/Descriptor.h"

#include <vector>

// Fields that several controls share, written as custom codecs. The first
// control carries the codec and names the others in `joins`.
namespace orbel::config {

inline const QString kEmptyIpMask = QStringLiteral("   .   .   .   ");
inline const QString kEmptyPortMask = QStringLiteral("     ");
// The editing rules cap each octet of an address and the port number.
inline constexpr int kMaxOctet = 255;
inline constexpr int kMaxPort = 65535;

// Access point triple: "apn,login,password" (joins: login, password).
bool EncodeAccessPoint(const Descriptor& d, EncodeContext& ctx);
void DecodeAccessPoint(const Descriptor& d, DecodeContext& ctx);

// Server address: the 15-character IP mask, ':', the 5-character port mask,
// blanks stored as '0' (joins: port mask edit).
bool EncodeServerAddress(const Descriptor& d, EncodeContext& ctx);
void DecodeServerAddress(const Descriptor& d, DecodeContext& ctx);

// Network list entry: MCC and MNC right-aligned in 3 characters each, byte 6
// zero (joins: MNC edit).
bool EncodeNetworkEntry(const Descriptor& d, EncodeContext& ctx);
void DecodeNetworkEntry(const Descriptor& d, DecodeContext& ctx);

// The entries of a network list, one pair of edits for each number of `mcc`.
void AddNetworkList(std::vector<Descriptor>& out, const TextFamily& mcc, const TextFamily& mnc, int offset,
                    const QString& page, const QString& group);

// Radio buttons stored as the position of the checked one (this control and
// then `joins`); decoding an unknown code checks this control.
bool EncodeRadioCode(const Descriptor& d, EncodeContext& ctx);
void DecodeRadioCode(const Descriptor& d, DecodeContext& ctx);

// A toggle whose caption items[0] means on: 1 when it shows that caption.
// Decoding shows items[0] for a non-zero byte, items[1] for zero.
bool EncodeToggle(const Descriptor& d, EncodeContext& ctx);
void DecodeToggleNonZero(const Descriptor& d, DecodeContext& ctx);

} // namespace orbel::config
