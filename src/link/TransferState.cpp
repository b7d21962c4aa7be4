/*
 * Tracks running transfers as bits of one mask. begin succeeds only on an idle link, and end only
 * clears a bit that is set.
 */
#include "link/TransferState.h"

namespace orbel {

bool TransferState::mayBegin(Transfer) const { return idle(); }

bool TransferState::begin(Transfer t)
{
    if (!mayBegin(t))
        return false;
    m_running |= Bit(t);
    return true;
}

bool TransferState::end(Transfer t)
{
    if (!running(t))
        return false;
    m_running &= ~Bit(t);
    return true;
}

} // namespace orbel
