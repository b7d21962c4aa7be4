// Any server text through the version list readers: no crash, and an offer
// only for an item the list really holds.
#include "update/VersionLists.h"

#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orbel::update;
    // The first line plays the current version text, the rest the list.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = text.indexOf(u'\n');
    const QString current = cut < 0 ? text : text.left(cut);
    const QString list = cut < 0 ? QString() : text.mid(cut + 1);
    const QStringList items = VersionListItems(list);

    const QString program = NewerProgramVersion(list, current);
    Check(program.isEmpty() || items.contains(program));
    Check(NewerProgramVersion(list, QStringLiteral("999999999.999999999.999999999")).isEmpty());

    const double h = HardwareNumber(current.left(8));
    for (const char* type : {"2611", "2612", "2614", "2615"}) {
        const auto offer = FirmwareOffer(list, QLatin1String(type), CurrentFirmwareVersion(current), h);
        Check(!offer || (offer->fileName.endsWith(QLatin1String(".tfw")) && offer->newVersion.size() <= 5));
    }
    if (const auto rtk = RtkOffer(list, CurrentModuleVersion(current), h))
        Check(rtk->newVersion.size() <= 5 && rtk->link == kRtkFilePath);
    if (const auto gnss = GnssOffer(list, CurrentModuleVersion(current)))
        Check(gnss->newVersion.size() <= 5 && gnss->link.endsWith(gnss->fileName));
    return 0;
}
