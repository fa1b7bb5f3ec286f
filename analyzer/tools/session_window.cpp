// What the session store shows and runs in the spectrum analyzer window.
#include "analyzer/tools/session_window.h"

// Each name is the object name the window gave to that field's value label, and setFieldText finds
// the label by it.
std::string_view sessionFieldName(SessionField field) {
    switch (field) {
    case SessionField::MeasurementCommentField: return "MeasurementCommentField";
    case SessionField::MeasurementAquisitonsField: return "MeasurementAquisitonsField";
    case SessionField::MeasurementLatField: return "MeasurementLatField";
    case SessionField::MeasurementLonField: return "MeasurementLonField";
    case SessionField::MeasurementAltField: return "MeasurementAltField";
    case SessionField::MeasurementStartFreqField: return "MeasurementStartFreqField";
    case SessionField::MeasurementStopFreqField: return "MeasurementStopFreqField";
    case SessionField::MeasurementTimeStampField: return "MeasurementTimeStampField";
    }
    // A value outside the enumerators gives an empty name, which matches no label.
    return {};
}
