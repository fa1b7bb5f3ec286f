#pragma once
// What the unit's hardware version tells about the unit: major + minor / 10
// + patch / 100 as a float, 1.0 before the unit answered, 2.0 on a modem
// link. Header only, so that a program that binds the driver by name reads
// the version by the same rule.

// The first version that sweeps a range itself.
inline constexpr float FirstSweepVersion = 1.7f;
// The version of a modem link, which tells nothing of the unit behind it.
inline constexpr float ModemLinkVersion = 2.0f;

// From 1.7 on, a modem link included, the driver measures one level by a
// one-point sweep and reads levels through the 1.7 table. A float compares
// as its double would: 1.7f is the first float at or above 1.7.
constexpr bool atLeastSweepVersion(float version) {
    return version >= FirstSweepVersion;
}

// A unit that sweeps a range itself: from 1.7 up to, not including, 2.0.
constexpr bool hasHardwareSweep(float version) {
    return atLeastSweepVersion(version) && version < ModemLinkVersion;
}
