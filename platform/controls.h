#pragma once
// The form and the control classes of the window, each a thin layer over one Qt widget.
//
// They carry the few properties the window uses: a control's text as Text() / SetText(),
// bold and underlined font styles, the font colour, the read-only state of a field, and the
// form's caption, fixed client size and centring. Everything else is the Qt widget's own.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "platform/display_scale.h"

namespace platform {

// A top-level window with a fixed client area: system menu, minimise and close buttons, no
// maximise button, the button face colour, centred on the screen when first shown. Closing
// the application's main form ends the application.
//
// The form and its controls are placed in design pixels (96 to the inch) and take the window
// font for the scale of the screen the form opens on (platform/display_scale.h,
// platform/fonts.h). When first shown the form is scaled to that screen: where the layout
// scale is above 1 (a high-DPI rounding policy rounded the screen's scale down), its client
// size and the places of its controls and of the controls on its pages grow by it; at any
// scale but the design scale a label grows, where it must, to hold its text in the scalable
// font. At the design scale nothing changes.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);

    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    // Fixes the client area to width x height design pixels: the window cannot be resized.
    void SetClientSize(int width, int height);
    // The scale of the screen the form is laid out for.
    DisplayScale Scale() const { return m_scale; }

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void scaleToScreen();

    DisplayScale m_scale;
    QSize m_clientSize;
    bool m_scaled = false;
};

// The page control: one tab per page.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget *parent);
};

// One page of a TPageControl, captioned by its tab.
class TTabSheet : public QWidget {
    Q_OBJECT
public:
    // Adds itself as the last page of pageControl.
    TTabSheet(TPageControl *pageControl, const QString &caption);
};

// Static text, drawn from its top-left corner.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent);

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }
    void SetFontStyle(bool bold, bool underline);
};

// A single-line text field without a length limit of its own. A read-only field still takes
// the focus, and its text can be selected and copied. A text set by SetText is shown from its
// first character, however long. The field selects its whole text when it gets the focus
// from the keyboard or, the first time, with its window's activation (the focused field at
// start); a click, or the focus coming back to it with its window, selects nothing.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent);

    QString Text() const { return text(); }
    // Replaces the text and puts the caret before its first character, so that the field
    // shows the text's start; the selection goes.
    void SetText(const QString &text);
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    void SetFontStyle(bool bold, bool underline);
    void SetFontColor(const QColor &color);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hadFocus = false;
};

// A push button that is never a default button: Enter and Escape do not press it.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget *parent);

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }
};

} // namespace platform
