// SPDX-License-Identifier: MIT
#include "app/accessibility.h"

#include "app/main_window.h"
#include "i18n/interface_texts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <functional>

namespace gradix {

namespace {

// The window whose language the about window's portrait is named in. The about
// window is made and destroyed by the main window at any time, so its interface
// asks for the language when it is read.
QPointer<MainWindow> languageSource;

Language languageOnScreen() {
    return languageSource ? languageSource->language() : Language::Russian;
}

// Label7 reports the alert role, so that a screen reader presents its text as a
// warning. Its name is the label's text, as for any label.
class WarningLineInterface : public QAccessibleWidget {
public:
    explicit WarningLineInterface(QWidget* line)
        : QAccessibleWidget(line, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A control that opens something when clicked but takes no keyboard focus
// (the tab order leaves it out): assistive technology gets a "click" action to
// open it with.
class ClickableInterface : public QAccessibleWidget {
public:
    ClickableInterface(QWidget* widget, QAccessible::Role role, std::function<void()> open)
        : QAccessibleWidget(widget, role), open_(std::move(open)) {}

    QStringList actionNames() const override { return {clickAction()}; }

    void doAction(const QString& name) override {
        if (name == clickAction())
            open_();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    static QString clickAction() { return QStringLiteral("click"); }

    std::function<void()> open_;
};

// The two link labels and the portrait open an address. A label is named by
// its text, the portrait in the language on screen; the tool tip is the
// description.
class LinkInterface : public ClickableInterface {
public:
    LinkInterface(QWidget* link, std::function<void()> open)
        : ClickableInterface(link, QAccessible::Link, std::move(open)) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                return label->text();
            return QString::fromStdString(
                accessibleName(languageOnScreen(), AccessibleName::Portrait));
        }
        return QAccessibleWidget::text(t);
    }
};

// The face, which opens the about window. However it animates, assistive
// technology meets one picture with one name: its steps only repaint it and
// raise no event, so a screen reader has nothing to repeat four times a second.
class FaceInterface : public ClickableInterface, public QAccessibleImageInterface {
public:
    FaceInterface(FaceAnimation* face, std::function<void()> open)
        : ClickableInterface(face, QAccessible::Graphic, std::move(open)) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface*>(this);
        return ClickableInterface::interface_cast(type);
    }

    QString imageDescription() const override { return {}; }
    QSize imageSize() const override {
        return {FaceAnimation::frameWidth, FaceAnimation::frameHeight};
    }
    QPoint imagePosition() const override { return rect().topLeft(); }
};

// The click action of a widget with a clicked() signal: what a mouse click
// does, for as long as the widget lives.
template <typename Clickable> std::function<void()> emitClicked(QWidget* widget) {
    QPointer<Clickable> target = static_cast<Clickable*>(widget);
    return [target] {
        if (target)
            emit target->clicked();
    };
}

// Qt asks the factories with the class name of each level of the object's
// class, most derived first.
QAccessibleInterface* gradixInterface(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("gradix::WarningLabel"))
        return new WarningLineInterface(widget);
    if (className == QLatin1String("gradix::LinkLabel"))
        return new LinkInterface(widget, emitClicked<LinkLabel>(widget));
    if (className == QLatin1String("gradix::PortraitBox"))
        return new LinkInterface(widget, emitClicked<PortraitBox>(widget));
    if (className == QLatin1String("gradix::FaceAnimation"))
        return new FaceInterface(static_cast<FaceAnimation*>(widget),
                                 emitClicked<FaceAnimation>(widget));
    // Plain widgets as windows would be reported as fillers.
    if (className == QLatin1String("gradix::MainWindow") ||
        className == QLatin1String("gradix::AboutWindow"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

// Qt keeps the first interface it made for an object. One made before the
// factory was installed (the window's constructor sets texts, which is reported
// while accessibility is active) is dropped, so that the next query meets it.
void dropEarlierInterface(QObject* object, QAccessible::Role role) {
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object);
    if (made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void nameControls(const Form1Controls& controls, Language language) {
    for (Scale s : allScales) {
        EntryField* field = controls.field(s);
        field->setAccessibleName(QString::fromStdString(scaleName(language, indexOf(s))));
        field->setAccessibleDescription(field->toolTip());
    }
    controls.Image1->setAccessibleName(
        QString::fromStdString(accessibleName(language, AccessibleName::Animation)));
    // The raised "0" of each degree sign would be read as the number zero.
    const QString degrees =
        QString::fromStdString(accessibleName(language, AccessibleName::Degrees));
    for (QLabel* zero : controls.Label1)
        zero->setAccessibleName(degrees);
    // The check boxes and the button are named by their captions.
    if (AboutWindow* about = controls.about) {
        QAccessibleEvent renamed(about->Picture2(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

// Announces the warning line each time the window uncovers it. The window
// shows the line only while it is grown, and showing it tells assistive
// technology that it became showing. Qt 6.4 passes Alert events on to Windows
// and macOS but not to AT-SPI, and has no announcements; what AT-SPI does get
// is an object's becoming showing and a change of its name, each with the
// alert and its text. The alert and the name change follow the showing change;
// for a warning raised again while the line is up (another result at absolute
// zero) the showing change is raised here.
class WarningAnnouncer : public QObject {
public:
    explicit WarningAnnouncer(WarningLabel* line) : QObject(line), line_(line) {
        line->installEventFilter(this);
    }

    void announce() {
        if (!justShown_) {
            QAccessibleEvent shown(line_, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&shown);
        }
        justShown_ = false;
        QAccessibleEvent alert(line_, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
        QAccessibleEvent renamed(line_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A spontaneous show (the window restored) raises no showing change.
        if (event->type() == QEvent::Show && !event->spontaneous())
            justShown_ = true;
        return false;
    }

private:
    WarningLabel* line_;
    bool justShown_ = false;
};

} // namespace

void installAccessibility(MainWindow& window) {
    static const bool installed = [] {
        QAccessible::installFactory(gradixInterface);
        return true;
    }();
    (void)installed;
    const Form1Controls& controls = window.controls();
    dropEarlierInterface(&window, QAccessible::Window);
    dropEarlierInterface(controls.Label7, QAccessible::AlertMessage);
    dropEarlierInterface(controls.Label4, QAccessible::Link);
    dropEarlierInterface(controls.Label6, QAccessible::Link);

    languageSource = &window;
    nameControls(controls, window.language());
    QObject::connect(&window, &MainWindow::languageApplied, &window,
                     [&window](Language language) { nameControls(window.controls(), language); });
    auto* announcer = new WarningAnnouncer(controls.Label7);
    QObject::connect(&window, &MainWindow::warningOpened, announcer, &WarningAnnouncer::announce);
}

} // namespace gradix
