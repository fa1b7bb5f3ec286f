// The presets and general options editor against the fake driver: the Set
// button, the offer after a manual tune, Save, Delet, Ok, Cancel, the
// options area and the keys, byte for byte on "virtual.dat".
#include "analyzer/main/digit_panel.h"
#include "analyzer/main/presets_editor.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"
#include "platform/testing/captions_fit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Preset 5 on, average, L/R; line 8 is no number and must be copied.
const char* const Settings = "5\r\n1.5\r\n0\r\n1\r\n0\r\n1\r\n0\r\n-3 dB\r\n";

// Presets 1, 2 and 5 and bytes outside every slot that must never change.
std::string presetsFile() {
    // Each preset is a 16-byte slot at offset 16 times n: a dash, a 9-character name, a dash and a
    // 5-character frequency. HEAD covers bytes 0 to 15 and TAIL bytes 272 to 299, outside the
    // slots the tests write, so a stray write there fails a whole-file comparison.
    std::string text = virtualDat({{1, {"UNO", "875"}}, {2, {"DOS", "9815"}}, {5, {"CINCO", "1005"}}});
    text.replace(0, 16, "HEAD-0123456789!");
    text.replace(272, 28, "TAIL-BYTES-OF-THE-BLOCK-272.");
    // The bytes past the block, ending in a non-ASCII byte, must come through every save
    // unchanged.
    return text + "past the block\r\n\xE9";
}

class PresetsEditor : public StartupFixture {
protected:
    void startWith(const std::string& settings = Settings) {
        dir.write("qm-40.dat", settings);
        dir.write("virtual.dat", presetsFile());
        fake.setHardwareVersion(1.7f);
        start();
        ASSERT_TRUE(firstTuneDone());
    }

    // The Set button, pressed and released.
    void openEditor() {
        // The button's picture is SetA while it is held and SetN once released; the release is
        // what opens the editor.
        platform::gui::PictureButton* set = panels->formB().Image3;
        QTest::mousePress(set, Qt::LeftButton);
        EXPECT_EQ(set->picture(), "SetA");
        QTest::mouseRelease(set, Qt::LeftButton);
        EXPECT_EQ(set->picture(), "SetN");
        ASSERT_TRUE(panels->formB().Memories);
        editor = panels->formB().Memories;
        // Drops the calls made while opening so each test checks only its own.
        fake.reset();
    }

    std::string virtualBytes(int from, int to) {
        // from and to are 1-based and inclusive: 49 to 64 is substr(48, 16), the slot of preset 3.
        return dir.read("virtual.dat")
            .substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
    }

    bool mainPanelsShown() { return !panels->form1().isHidden() && !panels->formB().isHidden(); }

    // Lit segments of the editor's memory number.
    int litLines() {
        int lit = 0;
        for (const char* line :
             {"Line22", "Line23", "Line24", "Line25", "Line26", "Line27", "Line28", "Line45", "Line46"})
            lit += editor->MemoryNumber->lineColor(line) == editor->LitColor;
        return lit;
    }

    FakeDriver fake;
    // The QPointer turns null once the editor is deleted, which the Cancel and Ok tests check.
    QPointer<Form_bSetMemories> editor;
};

TEST_F(PresetsEditor, SetOpensTheEditorOnTheCurrentPresetOverTheHiddenPanels) {
    startWith();
    openEditor();
    EXPECT_FALSE(mainPanelsShown());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(editor->CurrentPreset, "5");
    EXPECT_EQ(editor->Text1->text(), "100.5");
    EXPECT_EQ(editor->Text2->text(), "CINCO");
    EXPECT_EQ(Module1.station().NewPreset, "0");
    EXPECT_EQ(Module1.station().SetFrequency, "1005");
    // The tuned frequency stays where the tools read it.
    EXPECT_EQ(Module1.station().Frequency, "1005");
    EXPECT_EQ(editor->LitColor, QColor(0, 255, 0));
    EXPECT_GT(litLines(), 0);
    EXPECT_FALSE(editor->label_dbCorrection->isEnabled());
    EXPECT_EQ(editor->label_dbCorrection->text(), "1.5");
    EXPECT_EQ(editor->width(), platform::gui::twipsToPixels(4445));
    platform::testing::expectTextsFit(*editor);
    editor->SSCommand19_Click();
    EXPECT_EQ(editor->SSCommand19->text(), "Optimize <<");
    EXPECT_EQ(editor->width(), platform::gui::twipsToPixels(7700));
    platform::testing::expectTextsFit(*editor);
    editor->SSCommand19_Click();
    EXPECT_EQ(editor->SSCommand19->text(), "Advanced >>");
    EXPECT_EQ(editor->width(), platform::gui::twipsToPixels(4445));
    // Empty presets are grey, the others in the window text colour.
    EXPECT_EQ(editor->PresetButtons[3]->palette().color(QPalette::ButtonText), QColor(0x80, 0x80, 0x80));
    EXPECT_NE(editor->PresetButtons[5]->palette().color(QPalette::ButtonText), QColor(0x80, 0x80, 0x80));
}

TEST_F(PresetsEditor, SaveStoresTheTypedFrequencyInPlaceAndRetunes) {
    startWith();
    openEditor();
    editor->PresetButtons[3]->click();
    EXPECT_TRUE(fake.normals().empty()) << "an empty preset does not retune";
    EXPECT_TRUE(editor->EmptyPresetShown);
    editor->Text1->setText("98.15");
    // Text2 is cleared before typing so only the new name is stored; typed letters come out in
    // capitals.
    editor->Text2->clear();
    QTest::keyClicks(editor->Text2, "abc");
    EXPECT_EQ(editor->Text2->text(), "ABC");
    bool hiddenInside = false;
    fake.inside("QM_Normal", 1, [&] { hiddenInside = editor->isHidden(); });
    // Save writes slot 3 alone, with 98.15 stored as 9815, then tunes 981.5 while the editor is
    // hidden and shows it again afterwards.
    editor->SSCommand20->click();
    EXPECT_EQ(virtualBytes(49, 64), "-ABC      -9815 ");
    // The whole file, bytes past 300 included, may differ only in those 16 bytes.
    const std::string expected = presetsFile().replace(48, 16, "-ABC      -9815 ");
    EXPECT_EQ(dir.read("virtual.dat"), expected) << "every other byte, past 300 too";
    EXPECT_EQ(fake.normals(), (std::vector<std::string>{"QM_Normal(981.5, 1, 0, 0, 0)"}));
    EXPECT_TRUE(hiddenInside);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Text1->text(), "98.15");
    EXPECT_EQ(Module1.station().PresetNumber, "3");
}

// A decimal point is dropped and the digits are stored left-aligned in the 5-byte field at bytes
// 76 to 80, so 98.1 and 981 both store 981.
TEST_F(PresetsEditor, TheTypedFormsStoreTheirFields) {
    startWith();
    openEditor();
    const std::pair<const char*, const char*> cases[] = {
        {"981", "981  "}, {"98.1", "981  "}, {"1015", "1015 "}, {"9815", "9815 "}};
    for (const auto& [typed, field] : cases) {
        editor->PresetButtons[4]->click();
        editor->Text1->setText(typed);
        editor->SSCommand20->click();
        EXPECT_EQ(virtualBytes(76, 80), field) << typed;
    }
    EXPECT_TRUE(prompts.seen.empty());
}

// 87.4 is too low, 108.5 too high and 98.12 has a second decimal other than 5; each brings exactly
// one critical box in the chosen language and leaves the file as it was.
TEST_F(PresetsEditor, AWrongFrequencyBringsTheBoxAndWritesNothing) {
    startWith();
    openEditor();
    for (const char* language : {"IN", "ES"}) {
        Module1.LanguageCode = language;
        for (const char* typed : {"87.4", "108.5", "98.12"}) {
            prompts.seen.clear();
            editor->PresetButtons[4]->click();
            editor->Text1->setText(typed);
            editor->SSCommand20->click();
            ASSERT_EQ(prompts.seen.size(), 1u) << typed;
            EXPECT_EQ(prompts.seen[0].caption, "Memory Preset");
            EXPECT_EQ(prompts.seen[0].icon, platform::Icon::Critical);
            EXPECT_EQ(prompts.seen[0].text, std::string(language) == "ES" ? "La frecuencia es incorrecta."
                                                                          : "The frequency is incorrect.");
            EXPECT_EQ(dir.read("virtual.dat"), presetsFile()) << typed;
        }
    }
    EXPECT_TRUE(fake.normals().empty());
}

// One offer: the half step set before the manual tune, the scroll position (frequency minus 875),
// the text the editor shows and the frequency field it stores.
struct Offer {
    const char* halfStep;
    int position;
    const char* shown;
    const char* stored;
};

class OfferAfterManualTune : public PresetsEditor, public ::testing::WithParamInterface<Offer> {};

// A manual tune with a half step was once offered as "98.1" and stored as 981.
TEST_P(OfferAfterManualTune, AnEmptyPresetTakesTheOfferedFrequency) {
    // Moving the scroll is a manual tune; opening the editor then offers the tuned frequency as a
    // new preset on a blank number display. Picking empty preset 7 stores the offer with the typed
    // name in capitals at bytes 113 to 128, tunes it, and clears the name and NewPreset.
    startWith();
    Module1.station().HalfStep = GetParam().halfStep;
    panels->formB().HScroll1->setValue(GetParam().position);
    ASSERT_EQ(panels->formB().ManualTuneFlag, 1);
    const std::string tuned = Module1.station().Frequency;
    openEditor();
    EXPECT_EQ(Module1.station().NewPreset, "1");
    EXPECT_EQ(panels->formB().PresetDisplayMark, "");
    EXPECT_EQ(Module1.station().Frequency, tuned);
    EXPECT_EQ(editor->Text1->text(), GetParam().shown);
    EXPECT_EQ(editor->CurrentPreset, "1");
    EXPECT_EQ(litLines(), 0) << "the number display is blank";
    QTest::keyClicks(editor->Text2, "nueva");
    editor->PresetButtons[7]->click();
    EXPECT_EQ(virtualBytes(113, 128), std::string("-NUEVA    -") + GetParam().stored);
    EXPECT_FALSE(fake.normals().empty()) << "the stored preset is tuned";
    EXPECT_EQ(editor->Text2->text(), "");
    EXPECT_EQ(Module1.station().NewPreset, "0");
}

INSTANTIATE_TEST_SUITE_P(Offers, OfferAfterManualTune,
                         ::testing::Values(Offer{"0", 993 - 875, "99.3", "993  "},
                                           Offer{"5", 981 - 875, "98.15", "9815 "}));

// Preset 1 cannot be deleted, so the file is untouched; deleting preset 5 blanks its slot, empties
// the frequency box but keeps the name in Text2, and greys its button.
TEST_F(PresetsEditor, DeleteEmptiesAPresetButNeverTheFirst) {
    startWith();
    openEditor();
    editor->PresetButtons[1]->click();
    editor->SSCommand22->click();
    EXPECT_EQ(dir.read("virtual.dat"), presetsFile());
    editor->PresetButtons[5]->click();
    editor->SSCommand22->click();
    EXPECT_EQ(virtualBytes(81, 96), "-         -     ");
    EXPECT_EQ(dir.read("virtual.dat"), presetsFile().replace(80, 16, "-         -     "));
    EXPECT_TRUE(editor->EmptyPresetShown);
    EXPECT_EQ(editor->Text1->text(), "");
    EXPECT_EQ(editor->Text2->text(), "CINCO");
    EXPECT_EQ(editor->PresetButtons[5]->palette().color(QPalette::ButtonText), QColor(0x80, 0x80, 0x80));
}

// Saves to presets 3 and 4 are undone byte for byte whether SSCommand18 or the window manager
// closes the editor, and qm-40.dat is not written.
TEST_F(PresetsEditor, CancelAndTheWindowManagersCloseRestoreTheFileExactly) {
    for (const bool byWindowManager : {false, true}) {
        SCOPED_TRACE(byWindowManager ? "window manager" : "Cancel");
        // The panels outlive the first pass, so the program starts only once.
        if (!panels)
            startWith();
        openEditor();
        for (const int k : {3, 4}) {
            editor->PresetButtons[k]->click();
            editor->Text1->setText("99.9");
            editor->SSCommand20->click();
        }
        ASSERT_NE(dir.read("virtual.dat"), presetsFile());
        if (byWindowManager)
            editor->close();
        else
            editor->SSCommand18->click();
        // Deletion is deferred, so the posted delete events must run before the QPointer is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dir.read("virtual.dat"), presetsFile());
        EXPECT_FALSE(editor);
        EXPECT_TRUE(mainPanelsShown());
        EXPECT_EQ(dir.read("qm-40.dat"), Settings) << "the options are not saved";
    }
}

TEST_F(PresetsEditor, OkSavesTheOptionsWithoutRetuning) {
    const std::pair<const char*, const char*> corrections[] = {{"3.5", "35"}, {"-2", "-20"}};
    for (const auto& [typed, stationValue] : corrections) {
        SCOPED_TRACE(typed);
        if (!panels)
            startWith("05\r\n1.5\r\n0\r\n1\r\n0\r\n1.0\r\n0\r\n-3 dB\r\n");
        openEditor();
        editor->SSCommand21->click();
        EXPECT_TRUE(editor->label_dbCorrection->isEnabled());
        editor->label_dbCorrection->setText(typed);
        editor->SSCheck1->click();
        editor->SSCheck3->click();
        editor->PresetButtons[2]->click();
        // Picking preset 2 tunes it; those calls are dropped so only Ok's are checked.
        fake.reset();
        editor->SSCommand17->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dir.read("qm-40.dat"),
                  std::string("5\r\n") + typed + "\r\n1\r\n0\r\n1\r\n1\r\n0\r\n-3 dB\r\n");
        EXPECT_EQ(Module1.station().FieldCorrection, stationValue);
        EXPECT_EQ(panels->form1().CorrectionLineText, typed);
        EXPECT_EQ(Module1.station().PresetNumber, "2");
        EXPECT_TRUE(fake.calls().empty());
        EXPECT_FALSE(editor);
        EXPECT_TRUE(mainPanelsShown());
        // The next opening starts afresh, with the options just saved.
        dir.write("qm-40.dat", "05\r\n1.5\r\n0\r\n1\r\n0\r\n1.0\r\n0\r\n-3 dB\r\n");
    }
}

TEST_F(PresetsEditor, TheTuningChecksActAsAPairOnceAChoiceIsMade) {
    startWith();
    openEditor();
    QCheckBox* odd = editor->SSCheck1;
    QCheckBox* all = editor->SSCheck2;
    ASSERT_TRUE(all->isChecked());
    ASSERT_FALSE(odd->isChecked());
    struct Step {
        QCheckBox* clicked;
        bool odd;
        bool all;
    };
    // All starts ticked; the first click on it unticks it alone. After that, clicking either box
    // ticks it and unticks the other, and clicking the ticked box keeps it ticked.
    const Step steps[] = {
        {all, false, false},                                         // no choice yet: it toggles alone
        {all, false, true},  {odd, true, false}, {odd, true, false}, // a click on the ticked box keeps it
        {all, false, true},  {all, false, true}, {odd, true, false},
    };
    int n = 0;
    for (const Step& s : steps) {
        s.clicked->click();
        EXPECT_EQ(odd->isChecked(), s.odd) << "step " << n;
        EXPECT_EQ(all->isChecked(), s.all) << "step " << n;
        ++n;
    }
}

// x and a are dropped with a beep each; the minus sign, digits and point are kept, and Backspace
// works without a beep.
TEST_F(PresetsEditor, TheCorrectionBoxTakesNumberKeysOnly) {
    startWith();
    openEditor();
    int beeps = 0;
    QObject::connect(editor, &Form_bSetMemories::beeped, [&] { ++beeps; });
    editor->SSCommand21_Click();
    editor->label_dbCorrection->clear();
    QTest::keyClicks(editor->label_dbCorrection, "-2x.a5");
    EXPECT_EQ(editor->label_dbCorrection->text(), "-2.5");
    EXPECT_EQ(beeps, 2);
    QTest::keyClick(editor->label_dbCorrection, Qt::Key_Backspace);
    EXPECT_EQ(editor->label_dbCorrection->text(), "-2.");
    EXPECT_EQ(beeps, 2);
}

TEST_F(PresetsEditor, BothTitlePanelsDragTheWindow) {
    startWith();
    openEditor();
    editor->move(100, 50);
    for (QWidget* strip : {editor->SSPanel1, editor->SSPanel9}) {
        const QPoint start = editor->pos();
        const auto moveOver = [&](QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent move(QEvent::MouseMove, at, strip->mapToGlobal(at), Qt::NoButton, buttons,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(strip, &move);
        };
        // A move with no button records the grab point; a move with the left button then shifts
        // the window by the offset, (15, 8) - (5, 5) = (10, 3).
        moveOver({5, 5}, Qt::NoButton);
        moveOver({15, 8}, Qt::LeftButton);
        EXPECT_EQ(editor->pos(), start + QPoint(10, 3)) << strip->objectName().toStdString();
    }
}

// A preset button recalls through the tuning panel: it tunes 981.5 and sets PresetIndex and the
// station frequency, while the editor stays open over the hidden panels.
TEST_F(PresetsEditor, APresetButtonRecallsThroughTheTuningPanel) {
    startWith();
    openEditor();
    editor->PresetButtons[2]->click();
    EXPECT_EQ(editor->Text1->text(), "98.15");
    EXPECT_EQ(editor->Text2->text(), "DOS");
    EXPECT_EQ(fake.normals(), (std::vector<std::string>{"QM_Normal(981.5, 1, 0, 0, 0)"}));
    EXPECT_EQ(panels->formB().PresetIndex, 2);
    EXPECT_EQ(Module1.station().Frequency, "981.5");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(mainPanelsShown());
}

} // namespace
