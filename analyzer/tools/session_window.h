#pragma once
// What the session store writes into, and calls on, the spectrum analyzer
// window: its information labels, its session list, the next point-by-point
// sweep and the redraw of the probability view.
#include <string>
#include <string_view>

enum class SessionField {
    MeasurementCommentField,
    MeasurementAquisitonsField,
    MeasurementLatField,
    MeasurementLonField,
    MeasurementAltField,
    MeasurementStartFreqField,
    MeasurementStopFreqField,
    MeasurementTimeStampField,
};

// The object name of the label that shows the field.
std::string_view sessionFieldName(SessionField field);

class SessionWindow {
public:
    virtual ~SessionWindow() = default;

    virtual void setFieldText(SessionField field, const std::string& text) = 0;

    // cboCurrentMeasurementFile.
    virtual void clearSessionList() = 0;
    virtual void addSessionEntry(const std::string& name) = 0;
    virtual int sessionEntryCount() const = 0;
    virtual std::string sessionEntry(int index) const = 0;
    // -1 selects none. While the list is hidden its selection handler ignores changes.
    virtual void selectSessionEntry(int index) = 0;
    virtual void setSessionListVisible(bool visible) = 0;

    virtual void runScanOld() = 0;
    virtual void ShowSpectrum_3D() = 0;
};
