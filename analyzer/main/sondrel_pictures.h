#pragma once
// The program's pictures, drawn in code: the brand logos of the splash and
// the faces of the top panel's title-bar buttons, under the names of their
// picture holders.
void registerSondrelPictures();
