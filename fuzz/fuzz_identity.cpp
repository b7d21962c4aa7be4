// Any identity slot content through the decoding the panel and CLI share.
#include "link/Identity.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orbel::IdentSlot slot{};
    // Short input leaves the rest of the zero-initialized slot at zero, and bytes past slot.size()
    // are ignored.
    std::copy_n(data, std::min(size, slot.size()), slot.begin());
    const orbel::Identity identity = orbel::DecodeIdentity(slot);
    // Each field up to Imei is also read raw from the slot, and none may exceed 39 characters.
    for (int field = 0; field <= int(orbel::IdentityField::Imei); ++field) {
        const QString raw = orbel::IdentityText(slot, orbel::IdentityField(field));
        if (raw.size() > 39)
            __builtin_trap();
    }
    if (identity.type.size() > 4 && identity.type != QLatin1String("err"))
        __builtin_trap();
    return 0;
}
