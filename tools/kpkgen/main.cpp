// orvane-kpkgen: writes the king-and-pawn-against-king table as the body of a C++ array
// initializer, to the file named on the command line or to standard output.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "kpkgen.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output.inc]\n", argv[0]);
        return 2;
    }
    const orvane::kpkgen::Table table = orvane::kpkgen::generate();
    const std::string text = orvane::kpkgen::toIncludeSource(table);
    if (argc == 2) {
        std::ofstream out(argv[1], std::ios::binary);
        out << text;
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
            return 1;
        }
    } else {
        std::cout << text;
    }
    std::fprintf(stderr, "%d of %d positions won\n", orvane::kpkgen::countWins(table),
                 orvane::kpkgen::positionCount);
    return 0;
}
