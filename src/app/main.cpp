#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "play";
    if (command == "play") {
        std::printf("dustup: the window front end is not built yet\n");
        return 0;
    }
    std::fprintf(stderr, "usage: dustup play\n");
    return 2;
}
