// Feeds a fuzz target when libFuzzer is not available: every file of the
// corpus folders given, then seeded random inputs, half of them corpus files
// with a few bytes changed and a random length.
//
// Usage: fuzz_xxx [RUNS] [CORPUS_DIR...]
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::vector<std::uint8_t>> ReadCorpus(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> corpus;
    for (int i = 2; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream file(entry.path(), std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    return corpus;
}

} // namespace

int main(int argc, char** argv)
{
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    const auto corpus = ReadCorpus(argc, argv);
    for (const auto& input : corpus)
        LLVMFuzzerTestOneInput(input.data(), input.size());

    std::mt19937 rng(12345);
    std::vector<std::uint8_t> input;
    for (long i = 0; i < runs; ++i) {
        if (!corpus.empty() && rng() % 2 == 0) {
            input = corpus[rng() % corpus.size()];
            input.resize(input.empty() ? 0 : rng() % (input.size() + 1));
            for (int k = 0, n = int(rng() % 8); k < n && !input.empty(); ++k)
                input[rng() % input.size()] = static_cast<std::uint8_t>(rng());
        } else {
            input.resize(rng() % 4096);
            for (auto& b : input)
                b = static_cast<std::uint8_t>(rng());
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    return 0;
}
