#pragma once
// The session editor: the name, comment, sweep range and position of a new
// session, or of the current one. A new session is saved and acquisition
// starts at once; an edited one is saved, under its new name when renamed.
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class frmSpectrumAnalizer;
namespace platform::gui {
class PictureButton;
}

class frmEditMeasurement : public QWidget {
public:
    // The analyzer is not its owner: the editor is a window of its own.
    explicit frmEditMeasurement(frmSpectrumAnalizer& analyzer);

    void DisplayForm(bool isNew);
    void MeasurementNameField_Change();
    // Element 1 is the inactive look, element 2 commits.
    void PicOk_Click(int index);
    void PicCancel_Click();

    bool IsNewSession = false;

    QLineEdit* MeasurementNameField;
    QLineEdit* MeasurementCommentField;
    QLabel* MeasurementTimeStampField;
    QComboBox* Combo_StartFreq;
    QComboBox* Combo_StopFreq;
    QLineEdit* LatDeg;
    QLineEdit* LatMin;
    QLineEdit* LatSec;
    QComboBox* ComboNS;
    QLineEdit* LonDeg;
    QLineEdit* LonMin;
    QLineEdit* LonSec;
    QComboBox* ComboWE;
    QLineEdit* Alt_Text;
    platform::gui::PictureButton* PicOk1;
    platform::gui::PictureButton* PicOk2;
    platform::gui::PictureButton* PicCancel;

private:
    void Form_Load();
    bool commitNew();
    bool commitEdit();
    void report(const std::string& spanish, const std::string& english);

    QPointer<frmSpectrumAnalizer> analyzer_;
};
