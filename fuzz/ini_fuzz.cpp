// The INI reader that the driver and every program share ("serial.ini",
// "qm-40.ini", "rostrel.INI"): reads of the keys they ask for, the driver's
// range-checked and commented reads, the alert port, and a write in place
// that a later read must see.
#include "driver/services.h"
#include "fuzz/fuzz_input.h"
#include "platform/alert_port.h"
#include "platform/profile.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::folder().write("rostrel.INI", fuzz::text(data, size));

    const platform::Profile settings("Settings", path);
    for (const char* key : {"port", "MaxModLevel", "useOutlook", "HostCarrier"}) {
        settings.read(key);
        settings.GetInt(key, 0);
        fuzz::check(settings.GetString(key, "", 7).size() <= 7, "a value cut to its length");
    }
    platform::alertPortFromText(platform::readAlertPortText(path));

    const Ini comm(path, "comm");
    comm.GetInt("stopBytes", 1, 500, 50);
    fuzz::check(std::strchr(comm.GetString("port", "2"), ';') == nullptr, "no comment in a value");
    comm.GetFloat("limit", 95.0f);
    const Ini table(path, "Campo");
    for (int i = 0; i < 256; i += 17)
        table.GetFloat(std::to_string(i).c_str(), 0.0f);

    platform::Profile written("Settings", path);
    if (written.WriteString("MaxModLevel", "120"))
        fuzz::check(platform::Profile("Settings", path).read("MaxModLevel") == "120",
                    "a written key reads back");
    return 0;
}
