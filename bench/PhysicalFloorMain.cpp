// physical_floor SOURCE ADIF_FILE OUTPUT: reads SOURCE and writes as many
// bytes as ADIF_FILE holds to OUTPUT, both in 64 KiB blocks, and prints the
// seconds that took. Run as a process of its own beside the batch command
// on the same files, it is the floor under the whole conversion: start-up,
// reading the source and writing the output, with no work on the bytes.
#include <cstdio>
#include <exception>

#include "PhysicalFloor.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: physical_floor SOURCE ADIF_FILE OUTPUT\n");
        return 2;
    }
    try {
        const std::int64_t bytes = kestrane::bench::FileBytes(argv[2]);
        std::printf("%.3f\n", kestrane::bench::PhysicalFloorSeconds(argv[1], bytes, argv[3]));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "physical_floor: %s\n", error.what());
        return 1;
    }
}
