// Random-order runs: the controls within reach and the steps that press them.
#include "testing/random_order/controls.h"

#include "platform/gui/picture_button.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <map>
#include <set>

namespace random_order {
namespace {

// The kinds that possibleSteps draws steps for and that perform checks a control against; a
// control of no listed kind is Other and still gets clicks.
enum class Kind { Button, Picture, Combo, List, Slider, Edit, Other };

// The casts run in this order and the first match decides, so a widget that is both a button and a
// picture image counts as a Button. Spin boxes and the three text edits all count as Edit.
Kind kindOf(const QWidget& w) {
    if (qobject_cast<const QAbstractButton*>(&w))
        return Kind::Button;
    if (qobject_cast<const platform::gui::PictureImage*>(&w))
        return Kind::Picture;
    if (qobject_cast<const QComboBox*>(&w))
        return Kind::Combo;
    if (qobject_cast<const QAbstractItemView*>(&w))
        return Kind::List;
    if (qobject_cast<const QAbstractSlider*>(&w))
        return Kind::Slider;
    if (qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
        qobject_cast<const QTextEdit*>(&w) || qobject_cast<const QPlainTextEdit*>(&w))
        return Kind::Edit;
    return Kind::Other;
}

// Only the four edit types carry a read-only flag. Any other widget, an editable combo included,
// counts as writable, so Type steps on a combo are never refused here.
bool readOnly(const QWidget& w) {
    if (auto* e = qobject_cast<const QLineEdit*>(&w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(&w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(&w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(&w))
        return e->isReadOnly();
    return false;
}

// Qt names the parts of its own controls "qt_...": they belong to the control.
bool qtPart(const QWidget& w) {
    return w.objectName().startsWith("qt_");
}

// An empty result means the control gets no name, and namedControls leaves it out. For an unnamed
// button without text, k counts the button siblings before it in the parent's child order, named
// or not: the third button under a parent named Tools becomes Tools:2.
std::string baseName(const QWidget& w) {
    if (!w.objectName().isEmpty())
        return w.objectName().toStdString();
    const auto* button = qobject_cast<const QAbstractButton*>(&w);
    if (!button)
        return {};
    if (!button->text().isEmpty())
        return "=" + button->text().toStdString();
    const QWidget* parent = w.parentWidget();
    // Without a named parent outside Qt's own parts, there is nothing stable to number the button
    // from.
    if (!parent || parent->objectName().isEmpty() || qtPart(*parent))
        return {};
    int k = 0;
    for (QObject* sibling : parent->children()) {
        if (sibling == &w)
            break;
        k += qobject_cast<QAbstractButton*>(sibling) != nullptr;
    }
    return parent->objectName().toStdString() + ":" + std::to_string(k);
}

// Inside a control of Qt's own (a combo's list, a spin box's edit) or of a
// named control that is not a container.
bool partOfAnotherControl(const QWidget& w, const QWidget& window) {
    // The walk stops below the window, so the window itself never counts. A widget anywhere under
    // a combo, spin box, item view or qt_ part belongs to that control and is pressed through it.
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget())
        if (qtPart(*p) || qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// In Qt, isVisible and isEnabled both reflect the widget's ancestors, so a control on a hidden or
// disabled panel is not usable either.
bool usable(const QWidget& w) {
    return w.isVisible() && w.isEnabled();
}

// Counts the rows directly under the view's root index, so a tree offers only its top level. Gives
// zero for a view without a model and for any other kind.
int count(const QWidget& w) {
    if (auto* combo = qobject_cast<const QComboBox*>(&w))
        return combo->count();
    if (auto* view = qobject_cast<const QAbstractItemView*>(&w))
        return view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
    return 0;
}

// Draws uniformly over the list; every caller passes one of the constant lists below.
template <class T> const T& pick(std::mt19937& random, const std::vector<T>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

// Each entry except drag is a key of performSlide's table; slideArgument appends a target to drag.
const std::vector<std::string> SlideActions{"add", "sub", "pageadd", "pagesub", "min", "max", "drag"};
const std::vector<std::string> KeyNames{"Enter", "Escape", "Backspace", "Up", "Down", "Tab", "Delete",
                                        "0",     "1",      "5",         "9",  ".",    "a",   "Z"};

// Gives one to five characters, each a digit with probability 3/4 and otherwise drawn from Others.
// A length draw of 3 with digit, other, digit picks could give 4.7.
std::string typedText(std::mt19937& random) {
    static const std::string Digits = "0123456789";
    static const std::string Others = ".,-+ aZqx";
    const int length = std::uniform_int_distribution<int>(1, 5)(random);
    std::string text;
    for (int i = 0; i < length; ++i) {
        const std::string& from = std::bernoulli_distribution(0.75)(random) ? Digits : Others;
        text += from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    }
    return text;
}

std::string slideArgument(std::mt19937& random, const QAbstractSlider& slider) {
    const std::string action = pick(random, SlideActions);
    if (action != "drag")
        return action;
    return "drag:" +
           std::to_string(std::uniform_int_distribution<int>(slider.minimum(), slider.maximum())(random));
}

// Returns the first reachable window whose step name matches. Two unnamed windows of one class
// share a name, and then the first in topLevelWidgets order wins.
QWidget* findWindow(const std::string& name) {
    for (QWidget* w : reachableWindows())
        if (windowName(*w) == name)
            return w;
    return nullptr;
}

// Names are worked out afresh on each lookup, the same way possibleSteps made them. A step
// therefore finds its control again as long as the window's named children are the same and in the
// same order.
QWidget* findControl(QWidget& window, const std::string& name) {
    for (const NamedControl& c : namedControls(window))
        if (c.name == name)
            return c.widget;
    return nullptr;
}

// The whole text must be the number: 12 gives 12, and 3x stops after one of its two characters and
// gives none. An empty or out-of-range text throws inside stoi and also gives none.
std::optional<int> number(const std::string& text) {
    try {
        std::size_t end = 0;
        const int n = std::stoi(text, &end);
        return end == text.size() ? std::optional<int>(n) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Named keys are looked up first. A single printable ASCII character maps to the Qt key of its
// upper-case form, because Qt's key codes for these equal their Latin-1 codes: a and A both give
// Qt::Key_A. Space and control characters give none.
std::optional<Qt::Key> keyOf(const std::string& name) {
    static const std::map<std::string, Qt::Key> Named{
        {"Enter", Qt::Key_Return}, {"Escape", Qt::Key_Escape}, {"Backspace", Qt::Key_Backspace},
        {"Up", Qt::Key_Up},        {"Down", Qt::Key_Down},     {"Tab", Qt::Key_Tab},
        {"Delete", Qt::Key_Delete}};
    if (const auto it = Named.find(name); it != Named.end())
        return it->second;
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F)
        return static_cast<Qt::Key>(QChar(name[0]).toUpper().unicode());
    return std::nullopt;
}

// The text a character key carries; named keys carry none of their own.
QString keyText(const std::string& name) {
    return name.size() == 1 ? QString::fromStdString(name) : QString();
}

// Where a user's key lands in a window: the control that has its focus.
QWidget* keyTarget(QWidget& window) {
    // With no focus, or with focus on a hidden or disabled control, the key goes to the window
    // itself.
    QWidget* focus = window.focusWidget();
    return focus && usable(*focus) ? focus : &window;
}

// The window is activated first so that the focus set on its control becomes keyboard focus, and
// the control's focus-in handling runs before any key arrives.
void focusOn(QWidget& w) {
    w.window()->activateWindow();
    w.setFocus(Qt::MouseFocusReason);
}

// A handler of one event can free the control (a press that closes its
// window): the events after it go only to a control that still stands.
void clickAt(QWidget& w, QPoint at) {
    const QPointer<QWidget> alive(&w);
    QTest::mousePress(&w, Qt::LeftButton, {}, at);
    if (alive)
        QTest::mouseRelease(&w, Qt::LeftButton, {}, at);
}

// The press, release, double click and release a user's double click makes.
void doubleClickAt(QWidget& w, QPoint at) {
    const QPointer<QWidget> alive(&w);
    clickAt(w, at);
    if (alive)
        QTest::mouseDClick(&w, Qt::LeftButton, {}, at);
    if (alive)
        QTest::mouseRelease(&w, Qt::LeftButton, {}, at);
}

// With text, the event carries that character, so an edit inserts it. Otherwise QTest's plain key
// press and release are used, as for the named keys.
void keyClick(QWidget& w, Qt::Key key, const QString& text = {}) {
    const QPointer<QWidget> alive(&w);
    if (text.isEmpty()) {
        QTest::keyPress(&w, key);
        if (alive)
            QTest::keyRelease(&w, key);
        return;
    }
    QTest::sendKeyEvent(QTest::Press, &w, key, text, Qt::NoModifier);
    if (alive)
        QTest::sendKeyEvent(QTest::Release, &w, key, text, Qt::NoModifier);
}

// Each character as a key of its own, while the control stands.
void typeInto(QWidget& w, const std::string& text) {
    // Each character becomes a key press and release of its own, with its key code taken as in
    // keyOf; typing stops at once if a key's handler frees the control.
    const QPointer<QWidget> alive(&w);
    for (const char ch : text) {
        if (!alive)
            return;
        const QChar c(ch);
        keyClick(w, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c));
    }
}

// The recorded row is checked against the current count, because rows may have come or gone since
// the step was drawn, or a replayed list may name a stale row. Only a combo or an item view
// reaches here: Select checks the kind, and DoubleClick with an argument checks for a view.
Outcome performSelect(QWidget& control, const Step& step, bool twice) {
    const std::optional<int> index = number(step.argument);
    if (!index || *index < 0 || *index >= count(control))
        return Outcome::Skipped;
    if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        // A user's choice: the index changes, then the combo reports the entry activated.
        const QPointer<QComboBox> alive(combo);
        // setCurrentIndex does not emit the activated signals, so they are emitted here, each one
        // only while the combo still stands.
        combo->setCurrentIndex(*index);
        if (alive)
            emit combo->activated(*index);
        if (alive)
            emit combo->textActivated(combo->itemText(*index));
        return Outcome::Done;
    }
    auto* view = qobject_cast<QAbstractItemView*>(&control);
    // Item views take their mouse events on the viewport. The row is scrolled into sight first,
    // because its visual rect lies inside the viewport only after that, and the click lands at its
    // centre.
    const QModelIndex row = view->model()->index(*index, 0, view->rootIndex());
    view->scrollTo(row);
    const QPoint at = view->visualRect(row).center();
    if (twice)
        doubleClickAt(*view->viewport(), at);
    else
        clickAt(*view->viewport(), at);
    return Outcome::Done;
}

// The six table actions go through triggerAction, as the slider's own arrows and page areas do. A
// drag is press, move and release, so handlers of the pressed, moved and released signals all run.
// drag:40 moves the slider to 40, while drag: or drag:x is skipped.
Outcome performSlide(QAbstractSlider& slider, const std::string& argument) {
    static const std::map<std::string, QAbstractSlider::SliderAction> Actions{
        {"add", QAbstractSlider::SliderSingleStepAdd},   {"sub", QAbstractSlider::SliderSingleStepSub},
        {"pageadd", QAbstractSlider::SliderPageStepAdd}, {"pagesub", QAbstractSlider::SliderPageStepSub},
        {"min", QAbstractSlider::SliderToMinimum},       {"max", QAbstractSlider::SliderToMaximum}};
    if (const auto it = Actions.find(argument); it != Actions.end()) {
        slider.triggerAction(it->second);
        return Outcome::Done;
    }
    if (argument.rfind("drag:", 0) != 0)
        return Outcome::Skipped;
    const std::optional<int> to = number(argument.substr(5));
    if (!to)
        return Outcome::Skipped;
    const QPointer<QAbstractSlider> alive(&slider);
    slider.setSliderDown(true);
    if (alive)
        slider.setSliderPosition(*to);
    if (alive)
        slider.setSliderDown(false);
    return Outcome::Done;
}

} // namespace

// When the active modal widget is hidden, the list is empty rather than falling back to the other
// windows.
std::vector<QWidget*> reachableWindows() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->isVisible() ? std::vector<QWidget*>{modal} : std::vector<QWidget*>{};
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && type != Qt::ToolTip && type != Qt::Popup && type != Qt::Desktop)
            windows.push_back(w);
    }
    return windows;
}

std::string windowName(const QWidget& window) {
    return window.objectName().isEmpty() ? window.metaObject()->className()
                                         : window.objectName().toStdString();
}

// Hidden and disabled controls are named too, and findChildren lists descendants in a fixed tree
// order, so a control keeps its name while others show, hide or toggle. Child windows are left to
// reachableWindows.
std::vector<NamedControl> namedControls(QWidget& window) {
    std::vector<NamedControl> controls;
    std::map<std::string, int> uses;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isWindow() || qtPart(*w) || partOfAnotherControl(*w, window))
            continue;
        if (std::string name = baseName(*w); !name.empty()) {
            // Uses are counted on base names before any prefix is added, so a prefix goes on
            // wherever a base name repeats anywhere in the window.
            ++uses[name];
            controls.push_back({std::move(name), w});
        }
    }
    // A name used twice is told apart by the panel of the window it lies on, then by number.
    std::map<std::string, int> seen;
    // Image1 under panels Form_D and Form_E becomes Form_D.Image1 and Form_E.Image1. Two Image1
    // under Form_D become Form_D.Image1 and Form_D.Image1#1. A control directly on the window, or
    // under an unnamed panel, keeps its bare name, and only the number tells it apart.
    for (NamedControl& c : controls) {
        if (uses[c.name] > 1) {
            const QWidget* panel = c.widget;
            // Climbs to the ancestor that is a direct child of the window.
            while (panel->parentWidget() && panel->parentWidget() != &window)
                panel = panel->parentWidget();
            if (panel != c.widget && !panel->objectName().isEmpty())
                c.name = panel->objectName().toStdString() + "." + c.name;
        }
        if (const int n = seen[c.name]++; n > 0)
            c.name += "#" + std::to_string(n);
    }
    return controls;
}

// Random draws follow windows and controls in listing order, so the same seed over the same
// windows gives the same steps. A minimised window gets only its Restore. Every other window gets
// a Close and a key, then steps for each usable control not left alone, with rows, text, keys and
// drag targets drawn now.
PossibleSteps possibleSteps(std::mt19937& random, const LeaveAlone& leaveAlone) {
    PossibleSteps steps;
    for (QWidget* window : reachableWindows()) {
        const std::string wn = windowName(*window);
        if (window->isMinimized()) {
            steps.closes.push_back({0, Action::Restore, wn, {}, {}});
            continue;
        }
        steps.closes.push_back({0, Action::Close, wn, {}, {}});
        steps.windowKeys.push_back({0, Action::Key, wn, {}, pick(random, KeyNames)});
        for (const NamedControl& c : namedControls(*window)) {
            QWidget& w = *c.widget;
            if (!usable(w) || (leaveAlone && leaveAlone(w)))
                continue;
            const auto step = [&](Action action, std::string argument = {}) {
                return Step{0, action, wn, c.name, std::move(argument)};
            };
            // This is called only after count(w) > 0 is checked, so the range is never empty. A
            // list gets an independent row for its Select and for its DoubleClick.
            const auto row = [&] {
                return std::to_string(std::uniform_int_distribution<int>(0, count(w) - 1)(random));
            };
            switch (kindOf(w)) {
            case Kind::Button: steps.clicks.push_back(step(Action::Click)); break;
            case Kind::Picture:
                steps.clicks.push_back(step(Action::Click));
                steps.otherPresses.push_back(step(Action::DoubleClick));
                break;
            case Kind::Combo:
                if (count(w) > 0)
                    steps.choices.push_back(step(Action::Select, row()));
                // kindOf matched a QComboBox, so the cast holds; only an editable combo takes
                // typing.
                if (static_cast<QComboBox&>(w).isEditable())
                    steps.typing.push_back(step(Action::Type, typedText(random)));
                break;
            case Kind::List:
                if (count(w) > 0) {
                    steps.choices.push_back(step(Action::Select, row()));
                    steps.choices.push_back(step(Action::DoubleClick, row()));
                }
                break;
            case Kind::Slider:
                steps.slides.push_back(
                    step(Action::Slide, slideArgument(random, static_cast<QAbstractSlider&>(w))));
                break;
            case Kind::Edit:
                if (readOnly(w))
                    break;
                steps.typing.push_back(step(Action::Type, typedText(random)));
                steps.typing.push_back(step(Action::Key, pick(random, KeyNames)));
                break;
            case Kind::Other:
                // A control of no known kind is clicked four times in five and double-clicked
                // otherwise.
                steps.otherPresses.push_back(
                    step(std::bernoulli_distribution(0.8)(random) ? Action::Click : Action::DoubleClick));
                break;
            }
        }
    }
    return steps;
}

// Also null for a step on a whole window, whose control name is empty.
QWidget* controlOf(const Step& step) {
    QWidget* window = findWindow(step.window);
    return window && !step.control.empty() ? findControl(*window, step.control) : nullptr;
}

// Only Click steps on buttons are looked up by caption, after the mnemonic ampersands are dropped
// and the text is trimmed and lowered: &Cancel gives cancel. A control that is gone gives false.
bool leavesWindow(const Step& step) {
    if (step.action == Action::Close || (step.action == Action::Key && step.argument == "Escape"))
        return true;
    if (step.action != Action::Click)
        return false;
    static const std::set<QString> Ways{"cancel", "cancelar", "close", "cerrar", "fechar",
                                        "ok",     "aceptar",  "exit",  "salir",  "sair"};
    auto* button = qobject_cast<QAbstractButton*>(controlOf(step));
    return button && Ways.count(button->text().remove('&').trimmed().toLower()) > 0;
}

// Each step is checked against the windows as they are when it runs, because a replayed or
// shortened list can name windows and controls that are not there. Event steps bypass the windows
// entirely. Restore applies only to a minimised window, and every other step is refused on one.
Outcome perform(const Step& step, const LeaveAlone& leaveAlone,
                const std::function<Outcome(const Step&)>& event) {
    if (step.action == Action::Event)
        return event ? event(step) : Outcome::Skipped;
    QWidget* window = findWindow(step.window);
    if (!window)
        return Outcome::Skipped;
    if (step.action == Action::Restore) {
        if (!window->isMinimized())
            return Outcome::Skipped;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        return Outcome::Done;
    }
    // A minimised window shows nothing to press.
    if (window->isMinimized())
        return Outcome::Skipped;
    // A step without a control acts on the window. Close goes through close(), whose close event
    // the window can ignore. A key goes to where the window's focus is, and any other action is
    // skipped.
    if (step.control.empty()) {
        if (step.action == Action::Close) {
            window->close();
            return Outcome::Done;
        }
        const std::optional<Qt::Key> key = keyOf(step.argument);
        if (step.action != Action::Key || !key)
            return Outcome::Skipped;
        keyClick(*keyTarget(*window), *key, keyText(step.argument));
        return Outcome::Done;
    }
    QWidget* control = findControl(*window, step.control);
    // Usability and leaveAlone are checked again, because possibleSteps checked them only when the
    // step was drawn.
    if (!control || !usable(*control) || (leaveAlone && leaveAlone(*control)))
        return Outcome::Skipped;
    switch (step.action) {
    case Action::Click: clickAt(*control, control->rect().center()); return Outcome::Done;
    case Action::DoubleClick:
        // An argument marks a list row; without one, the control itself is double-clicked at its
        // centre.
        if (!step.argument.empty())
            return qobject_cast<QAbstractItemView*>(control) ? performSelect(*control, step, true)
                                                             : Outcome::Skipped;
        doubleClickAt(*control, control->rect().center());
        return Outcome::Done;
    case Action::Select:
        if (kindOf(*control) != Kind::Combo && kindOf(*control) != Kind::List)
            return Outcome::Skipped;
        return performSelect(*control, step, false);
    case Action::Slide:
        if (auto* slider = qobject_cast<QAbstractSlider*>(control))
            return performSlide(*slider, step.argument);
        return Outcome::Skipped;
    case Action::Type:
        if (readOnly(*control))
            return Outcome::Skipped;
        focusOn(*control);
        typeInto(*control, step.argument);
        return Outcome::Done;
    case Action::Key:
        if (const std::optional<Qt::Key> key = keyOf(step.argument)) {
            focusOn(*control);
            keyClick(*control, *key, keyText(step.argument));
            return Outcome::Done;
        }
        return Outcome::Skipped;
    // Window-level actions were handled above and events at the start, so they reach no control
    // here and end as skipped.
    case Action::Close:
    case Action::Restore:
    case Action::Event: break;
    }
    return Outcome::Skipped;
}

} // namespace random_order
