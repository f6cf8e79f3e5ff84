// write_floor ADIF_FILE [REPEATS]: prints the best time, in seconds, that a
// bare loop of one write() per record takes to write the records of the
// file again. The floor under any conversion that produces that file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "WriteFloor.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_floor ADIF_FILE [REPEATS]\n");
        return 2;
    }
    try {
        const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
        const auto records = kestrane::bench::SplitRecords(argv[1]);
        double best = 1e30;
        const std::string copy = std::string(argv[1]) + ".floor";
        for (int i = 0; i < repeats; ++i) best = std::min(best, kestrane::bench::WriteFloorSeconds(copy, records));
        std::remove(copy.c_str());
        std::printf("%.3f\n", best);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "write_floor: %s\n", error.what());
        return 1;
    }
}
