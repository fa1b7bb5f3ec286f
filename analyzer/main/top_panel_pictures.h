#pragma once
// The top panel's readout pictures, drawn in code: the modulation bar's two
// markers ("MarkerTop", "MarkerBottom"), the lit and dark multipath
// segments ("multyon", "multyoff") and the multipath "BAD" sign
// ("multybad").
void registerTopPanelPictures();
