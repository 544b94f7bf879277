/*
 * Holds the instruction-set level that the benchmarks read, starting at the best one and replaced
 * when takeSimdOption finds --simd, so that call has to precede the reads.
 */
#include "bench/SimdChoice.h"

#include "engine/SimdLevelName.h"

#include <cstring>

namespace
{
sauce::SimdLevel chosenLevel = sauce::bestSimdLevel();
bool forced = false;
} // namespace

sauce::SimdLevel benchSimdLevel() noexcept { return chosenLevel; }
bool isBenchSimdLevelForced() noexcept { return forced; }

std::string takeSimdOption (int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        const char* name = nullptr;
        if (std::strcmp (argv[i], "--simd") == 0)
        {
            if (i + 1 == argc)
                return "--simd needs a level: baseline, avx2 or avx512";
            name = argv[++i];
        }
        else if (std::strncmp (argv[i], "--simd=", 7) == 0)
            name = argv[i] + 7;
        else
        {
            // Kept arguments slide down over the ones taken out: "bench --simd avx2 --x" becomes
            // "bench --x", with argc 2.
            argv[kept++] = argv[i];
            continue;
        }

        if (auto problem = sauce::chooseSimdLevel (name, chosenLevel); ! problem.empty())
            return "--simd: " + problem;
        forced = true;
    }
    argc = kept;
    argv[argc] = nullptr;
    return {};
}
