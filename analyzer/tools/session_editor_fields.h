#pragma once
// What the session editor reads from and writes into its fields: the file
// name a typed name becomes, positions in degrees, minutes and seconds, and
// the entries of the frequency lists.
#include <string>
#include <string_view>

// Blanks cut at both ends; each of / \ * ? : > < | becomes "_", and so
// does a leading ".".
std::string cleanSessionName(std::string_view typed);

// The session's file name without its ".3Ds" extension (in any case).
std::string sessionNameOf(std::string_view fileName);

// Degrees + minutes / 60 + seconds / 3600, each the number its text starts
// with; negative for the south or the west.
double coordinateOf(std::string_view degrees, std::string_view minutes, std::string_view seconds,
                    bool negative);

struct SessionPosition {
    double latitude = 0;
    double longitude = 0;
    float altitude = 0;
};

// A position of exactly 0, 0 is not available (-777); the altitude too when
// it is 0 and the latitude is not available.
SessionPosition positionOf(double latitude, double longitude, double altitude);

struct DmsFields {
    std::string degrees; // "00"
    std::string minutes; // "00"
    std::string seconds; // "00.0"
    bool positive = false;
};

DmsFields dmsFieldsOf(double coordinate);

// The 0-based entry of a list of whole MHz from `first`: the whole part of
// `mhz` minus `first`, within the list.
int frequencyEntryOf(float mhz, int first, int entries);
