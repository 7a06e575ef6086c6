// SPDX-License-Identifier: MIT
// What assistive technology reads from the window through Qt's accessibility
// interfaces: names and roles in both languages and at design time. (Events
// reach a listener only through a real accessibility bus: see atspi_test.py.)

#include "app/accessibility.h"
#include "i18n/interface_texts.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QTest>
#include <functional>

using namespace gradix;
using gradix::testing::WindowTest;

namespace {

QAccessibleInterface* interfaceOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject* object) {
    return interfaceOf(object)->text(QAccessible::Name);
}

// Every interface below `root`, depth first.
void walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
    visit(root);
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i))
            walk(child, visit);
}

class AccessibleNames : public WindowTest {
public:
    void expectNamesOf(Language language) {
        MainWindow& w = *window_;
        const Form1Controls& c = controls();
        for (Scale s : allScales) {
            SCOPED_TRACE(indexOf(s));
            EntryField* field = c.field(s);
            QAccessibleInterface* i = interfaceOf(field);
            EXPECT_EQ(i->role(), QAccessible::EditableText);
            EXPECT_EQ(i->text(QAccessible::Name),
                      QString::fromStdString(scaleName(language, indexOf(s))));
            EXPECT_EQ(i->text(QAccessible::Description), field->toolTip());
        }
        const std::pair<QWidget*, QAccessible::Role> captioned[] = {
            {c.Check1, QAccessible::CheckBox},
            {c.Check2, QAccessible::CheckBox},
            {c.Check3, QAccessible::CheckBox},
            {c.Command1, QAccessible::Button},
        };
        for (const auto& [control, role] : captioned) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_EQ(interfaceOf(control)->role(), role);
            EXPECT_EQ(nameOf(control), control->property("text").toString());
        }
        EXPECT_EQ(interfaceOf(&w)->role(), QAccessible::Window);
        EXPECT_EQ(nameOf(&w), w.windowTitle());
        EXPECT_EQ(interfaceOf(c.Label7)->role(), QAccessible::AlertMessage);
        EXPECT_EQ(nameOf(c.Label7), c.Label7->text());
        EXPECT_EQ(interfaceOf(c.Image1)->role(), QAccessible::Graphic);
        EXPECT_EQ(nameOf(c.Image1),
                  QString::fromStdString(accessibleName(language, AccessibleName::Animation)));
        // The raised "0" of a degree sign is not read as the number zero.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(nameOf(c.Label1[i]),
                      QString::fromStdString(accessibleName(language, AccessibleName::Degrees)))
                << i;
        for (LinkLabel* link : {c.Label4, c.Label6}) {
            EXPECT_EQ(interfaceOf(link)->role(), QAccessible::Link);
            EXPECT_EQ(nameOf(link), link->text());
        }
    }

    // The focusable controls that assistive technology finds in the window, by
    // object name in alphabetical order.
    std::string focusableControls() {
        QStringList names;
        walk(interfaceOf(window_.get()), [&](QAccessibleInterface* i) {
            if (i->state().focusable) {
                EXPECT_FALSE(i->text(QAccessible::Name).trimmed().isEmpty())
                    << i->object()->objectName().toStdString() << " has no name";
                names << i->object()->objectName();
            }
        });
        names.sort();
        return names.join(QLatin1Char(' ')).toStdString();
    }

    void press() { QTest::mouseClick(controls().Command1, Qt::LeftButton); }
};

TEST_F(AccessibleNames, AreRussianBeforeAnyLanguageIsApplied) {
    open(false);
    expectNamesOf(Language::Russian);
    // The design-time tool tip, with its extra blank, is the description.
    EXPECT_EQ(interfaceOf(controls().field(Scale::Kelvin))->text(QAccessible::Description),
              QString::fromStdString(designTimeTexts().fieldToolTip));
    EXPECT_EQ(nameOf(controls().Label7), QString::fromStdString(designTimeTexts().warning));
}

TEST_F(AccessibleNames, FollowEveryLanguageApplied) {
    open();
    expectNamesOf(Language::Russian);
    press();
    ASSERT_EQ(window_->language(), Language::English);
    expectNamesOf(Language::English);
    EXPECT_EQ(nameOf(controls().field(Scale::Reaumur)), QStringLiteral("Réaumur"));
    press();
    expectNamesOf(Language::Russian);
    EXPECT_EQ(nameOf(controls().field(Scale::Reaumur)), QStringLiteral("Реомюр"));
}

TEST_F(AccessibleNames, EveryFocusableControlIsNamed) {
    open();
    const std::string expected = "Check1 Check2 Check3 Command1 Text1 Text2 Text3 Text4";
    EXPECT_EQ(focusableControls(), expected);
    press();
    EXPECT_EQ(focusableControls(), expected);
}

TEST_F(AccessibleNames, TheAboutWindowAndItsPortraitAreNamedInTheLanguageOnScreen) {
    open();
    press(); // English
    QTest::mouseClick(controls().Image1, Qt::LeftButton);
    AboutWindow* about = controls().about;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(interfaceOf(about)->role(), QAccessible::Window);
    EXPECT_EQ(nameOf(about), QStringLiteral("ICQ 123456789"));
    QAccessibleInterface* portrait = interfaceOf(about->Picture2());
    EXPECT_EQ(portrait->role(), QAccessible::Link);
    EXPECT_EQ(portrait->text(QAccessible::Name), QStringLiteral("Portrait"));
    EXPECT_EQ(portrait->text(QAccessible::Description), about->Picture2()->toolTip());

    // A language switch while it is open renames the portrait.
    press();
    EXPECT_EQ(portrait->text(QAccessible::Name), QStringLiteral("Портрет"));
}

// The links take no keyboard focus; assistive technology opens them through
// their "click" action, as a click would.
TEST_F(AccessibleNames, TheLinksAndThePortraitOpenTheirAddressesThroughAClickAction) {
    open();
    QTest::mouseClick(controls().Image1, Qt::LeftButton);
    ASSERT_NE(controls().about, nullptr);
    const std::pair<QWidget*, QString> links[] = {
        {controls().Label4, QStringLiteral("mailto:borvin.mestrago@example.org")},
        {controls().Label6, QStringLiteral("http://gradix.example.org")},
        {controls().about->Picture2(), QStringLiteral("http://gradix.example.org")},
    };
    for (const auto& [link, address] : links) {
        SCOPED_TRACE(link->objectName().toStdString());
        QAccessibleActionInterface* action = interfaceOf(link)->actionInterface();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->actionNames(), QStringList{QStringLiteral("click")});
        EXPECT_FALSE(link->focusPolicy() & Qt::TabFocus);
        navigations_.clear();
        action->doAction(QStringLiteral("click"));
        ASSERT_EQ(navigations_.size(), 1U);
        EXPECT_EQ(navigations_.front().address, address);
    }
}

// The face opens the about window, as a click on it does, through a "click"
// action; like the links it takes no keyboard focus.
TEST_F(AccessibleNames, TheFaceOpensTheAboutWindowThroughAClickAction) {
    open();
    FaceAnimation* animation = controls().Image1;
    QAccessibleInterface* face = interfaceOf(animation);
    EXPECT_FALSE(face->state().focusable);
    EXPECT_FALSE(animation->focusPolicy() & Qt::TabFocus);
    QAccessibleActionInterface* action = face->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->actionNames(), QStringList{QStringLiteral("click")});
    ASSERT_EQ(controls().about, nullptr);
    action->doAction(QStringLiteral("click"));
    ASSERT_NE(controls().about, nullptr);
    EXPECT_TRUE(controls().about->isVisible());
    EXPECT_TRUE(navigations_.empty());
}

// The face is one picture with one name: its steps change neither its
// interface, its state, its place nor its children (it has none), so a screen
// reader has nothing to say while it animates.
TEST_F(AccessibleNames, TheFaceIsOnePictureThatStaysPutWhileItAnimates) {
    open();
    FaceAnimation* animation = controls().Image1;
    QAccessibleInterface* face = interfaceOf(animation);
    const QRect onScreen(animation->mapToGlobal(QPoint(0, 0)), animation->size());
    const QString name =
        QString::fromStdString(accessibleName(Language::Russian, AccessibleName::Animation));
    for (int tick = 0; tick <= FaceAnimation::frameCount; ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(interfaceOf(animation), face);
        EXPECT_EQ(face->role(), QAccessible::Graphic);
        EXPECT_EQ(face->text(QAccessible::Name), name);
        EXPECT_EQ(face->childCount(), 0);
        EXPECT_FALSE(face->state().invisible);
        EXPECT_EQ(face->rect(), onScreen);
        QAccessibleImageInterface* image = face->imageInterface();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->imageSize(), QSize(FaceAnimation::frameWidth, FaceAnimation::frameHeight));
        EXPECT_EQ(image->imagePosition(), onScreen.topLeft());
        fire(controls().Timer3);
    }
}

// The warning line is in the window's tree at both heights, but showing only
// while the window uncovers it, and then wholly inside the window.
TEST_F(AccessibleNames, TheWarningLineShowsOnlyWhileUncovered) {
    open();
    QAccessibleInterface* line = interfaceOf(controls().Label7);
    QAccessibleInterface* frame = interfaceOf(window_.get());
    EXPECT_GE(frame->indexOfChild(line), 0);
    EXPECT_TRUE(line->state().invisible);
    EXPECT_TRUE(line->rect().isEmpty());

    calculate(Scale::Kelvin, QStringLiteral("0"));
    EXPECT_FALSE(line->state().invisible);
    EXPECT_FALSE(line->rect().isEmpty());
    EXPECT_TRUE(frame->rect().contains(line->rect()))
        << "line " << line->rect().top() << ".." << line->rect().bottom() << ", window "
        << frame->rect().top() << ".." << frame->rect().bottom();
    EXPECT_GE(frame->indexOfChild(line), 0);

    fire(controls().Timer2);
    EXPECT_TRUE(line->state().invisible);
    EXPECT_TRUE(line->rect().isEmpty());
}

} // namespace
