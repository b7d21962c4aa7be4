// Any file through the acceleration profile parsing, texts, JSON and CSV the
// window and the command share.
#include "device_files/AccelProfile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto profile = orbel::devicefiles::ParseAccelProfile(bytes);
    // The profile must parse exactly when the input holds at least kSize bytes, so shorter input
    // has to fail and longer input has to parse despite its trailing bytes.
    if (profile.has_value() != (size >= std::size_t(orbel::devicefiles::AccelProfile::kSize)))
        __builtin_trap();
    if (!profile)
        return 0;
    const orbel::devicefiles::AccelProfileTexts texts = orbel::devicefiles::ProfileTexts(*profile);
    if (texts.ignition.isEmpty() || texts.latitude.isEmpty() || texts.time.isEmpty())
        __builtin_trap();
    const orbel::devicefiles::AccelPeak peak = orbel::devicefiles::PeakAcceleration(*profile);
    // Whatever the samples hold, the peak must name a sample index in [0, kSamples) and an axis 0,
    // 1 or 2.
    if (peak.sample < 0 || peak.sample >= orbel::devicefiles::AccelProfile::kSamples || peak.axis < 0 || peak.axis > 2)
        __builtin_trap();
    // The CSV text must hold exactly kSamples newline characters, whatever the samples decode to.
    if (orbel::devicefiles::ProfileCsv(*profile).count('\n') != orbel::devicefiles::AccelProfile::kSamples)
        __builtin_trap();
    // JSON output is only produced, for the sanitizers to watch; its text is not checked.
    orbel::devicefiles::ProfileJson(*profile);
    return 0;
}
