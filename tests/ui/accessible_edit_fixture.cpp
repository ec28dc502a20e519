// A window of TEdits for the test over the accessibility bus: for the Nth text on the command
// line, an input named "input N" and a read-only field named "result N", both holding it.
// Usage: accessible_edit_fixture TEXT...

#include <QStringList>

#include "platform/application.h"
#include "platform/controls.h"

int main(int argc, char *argv[])
{
    platform::TApplication application(argc, argv);
    const QStringList texts = QCoreApplication::arguments().mid(1);
    platform::TForm form;
    form.SetCaption(QStringLiteral("accessible_edit_fixture"));
    form.SetClientSize(420, 20 + 25 * int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        const QString number = QString::number(i + 1);
        for (const bool readOnly : {false, true}) {
            auto *edit = new platform::TEdit(&form);
            edit->setGeometry(readOnly ? 220 : 10, 10 + 25 * i, 190, 21);
            edit->SetText(texts[i]);
            edit->SetReadOnly(readOnly);
            edit->setAccessibleName(
                (readOnly ? QStringLiteral("result ") : QStringLiteral("input ")) + number);
        }
    }
    form.show();
    return application.exec();
}
