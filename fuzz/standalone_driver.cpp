// Feeds a fuzz target seeded random inputs when libFuzzer is not available.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    std::mt19937 rng(12345);
    std::vector<std::uint8_t> input;
    for (long i = 0; i < runs; ++i) {
        input.resize(rng() % 4096);
        for (auto& b : input)
            b = static_cast<std::uint8_t>(rng());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    return 0;
}
