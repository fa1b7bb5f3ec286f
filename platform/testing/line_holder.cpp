// Another program on a serial line, for the tests of one program per line:
//   line_holder SERIAL_INI COM [UID]
// opens port COM (1-based) as the driver does, with the [devices] section of
// SERIAL_INI, and prints "holding" and waits until it is killed; when the
// open fails it prints "refused <result> <system error>" and ends with 1.
// Started by root with a UID, it first becomes that user, with the user's
// group and no others, as a user's own program runs.
#include "platform/sio.h"
#include "platform/testing/other_user.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: line_holder SERIAL_INI COM [UID]\n");
        return 2;
    }
    if (argc == 4 && !platform::testing::becomeUser(static_cast<uid_t>(std::atol(argv[3])))) {
        std::printf("cannot become user %s\n", argv[3]);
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
