// Another program on a serial line, for the tests of one program per line:
//   line_holder SERIAL_INI COM
// opens port COM (1-based) as the driver does, with the [devices] section of
// SERIAL_INI, and prints "holding" and waits until it is killed; when the
// open fails it prints "refused <result> <system error>" and ends with 1.
#include "platform/sio.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: line_holder SERIAL_INI COM\n");
        return 2;
    }
    platform::setSerialConfigFiles({argv[1]});
    const int port = std::atoi(argv[2]) - 1;
    const int result = SioReset(port, 1024, 1024);
    if (result != 0) {
        std::printf("refused %d %d\n", result, SioWinError());
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
