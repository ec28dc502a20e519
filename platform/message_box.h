#pragma once
// The modal box that shows one text to the user: the error box and the message dialog.
//
// The text is always plain text (markup a field holds appears as typed), word-wrapped to at
// most half the screen's width, breaking inside a word where a word is wider than that. A
// text too long for the screen scrolls inside the box, so the box and its OK button always
// stay on the screen. One button "OK", both the default (Enter) and the cancel button
// (Escape); the close box closes the box too. Centred on the screen.
//
// The text can be selected and copied whole; a copy holds the text's own characters. A text
// of more than 10,000 characters is broken into its lines before it is shown, each line a
// paragraph of the view, so that the box opens at once for a text of a million characters and
// Qt lays out the lines out of view a step at a time while the box answers.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTextEdit;

namespace platform {

class MessageBox : public QDialog {
    Q_OBJECT
public:
    enum class Icon { None, Stop };

    MessageBox(const QString &caption, const QString &text, Icon icon);

    QString text() const { return m_text; }
    Icon icon() const { return m_icon; }
    QPushButton *okButton() const { return m_ok; }
    // The read-only view of the text: one paragraph per line of the text (its own line breaks,
    // and for a long text also where it wraps), so toPlainText() may differ from text() in its
    // line breaks; copying a selection gives the text's characters.
    QTextEdit *textView() const { return m_view; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitText();

    QString m_text;
    Icon m_icon;
    QLabel *m_iconLabel = nullptr;
    QTextEdit *m_view;
    QPushButton *m_ok;
};

} // namespace platform
