// Any bytes from a file or a transfer: the checks must stay inside the input,
// and decoding an image that passes them (or any 4096 bytes, which is what
// decoding assumes nothing about) must stay inside the image.
#include "config/io/ConfigImage.h"
#include "config/io/ImageCodec.h"
#include "config/model/SettingsModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace orbel::config;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_config_image";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static SettingsModel model;

    CheckConfigImage(std::span(data, size));
    ConfigImage image{};
    std::copy_n(data, std::min(size, image.size()), image.begin());
    const orbel::TerminalModel terminal = size % 2 == 0 ? orbel::TerminalModel::M2612 : orbel::TerminalModel::Other;
    ApplyConfigImage(model, image, terminal);
    ConfigImage rebuilt{};
    EncodeConfigImage(model, rebuilt, terminal);
    return 0;
}
