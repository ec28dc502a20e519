#pragma once
// Unit1: the main window TForm1, its controls and its two click handlers.
//
// The road of a click on "Berechnen":
//   Button1 clicked -> platform::Guarded -> Button1Click reads Edit1, Edit2, Edit3 once
//     -> one of them empty: ShowMessage("Manque paramètres"), nothing changes
//     -> otherwise ComputeCableLength on those texts: bus::cableLength with the application's
//        DecimalSeparator and a sink that writes each result text into its field (the page's
//        description in bus/pages.h names it) the moment it exists
//     -> a failure (bus::Exception) ends the computation; Guarded shows it in the error box
//        before it leaves the slot, and the fields written before it keep their texts.
// Button2 does the same with Edit1, Edit2, Edit18, ComputeMeterCount and bus::meterCount.
// The window holds no state besides its fields' texts, and no arithmetic. Its controls are
// built by platform::buildForm from the layout table in unit1.cpp.

#include "bus/computations.h"
#include "platform/controls.h"

namespace ui {

class TForm1 : public platform::TForm {
    Q_OBJECT
public:
    TForm1();

    // The controls, in their declaration order. Each also carries its name as objectName.
    platform::TEdit *Edit1 = nullptr;
    platform::TLabel *Label1 = nullptr;
    platform::TLabel *Label2 = nullptr;
    platform::TLabel *Label3 = nullptr;
    platform::TEdit *Edit2 = nullptr;
    platform::TLabel *Label4 = nullptr;
    platform::TPageControl *PageControl1 = nullptr;
    platform::TTabSheet *TabSheet1 = nullptr;
    platform::TTabSheet *TabSheet2 = nullptr;
    platform::TLabel *Label5 = nullptr;
    platform::TLabel *Label6 = nullptr;
    platform::TLabel *Label7 = nullptr;
    platform::TLabel *Label8 = nullptr;
    platform::TLabel *Label9 = nullptr;
    platform::TEdit *Edit3 = nullptr;
    platform::TEdit *Edit4 = nullptr;
    platform::TButton *Button1 = nullptr;
    platform::TEdit *Edit5 = nullptr;
    platform::TLabel *Label16 = nullptr;
    platform::TEdit *Edit13 = nullptr;
    platform::TLabel *Label17 = nullptr;
    platform::TLabel *Label18 = nullptr;
    platform::TEdit *Edit14 = nullptr;
    platform::TLabel *Label19 = nullptr;
    platform::TLabel *Label20 = nullptr;
    platform::TEdit *Edit15 = nullptr;
    platform::TLabel *Label21 = nullptr;
    platform::TLabel *Label10 = nullptr;
    platform::TLabel *Label11 = nullptr;
    platform::TEdit *Edit6 = nullptr;
    platform::TLabel *Label22 = nullptr;
    platform::TEdit *Edit16 = nullptr;
    platform::TLabel *Label24 = nullptr;
    platform::TLabel *Label25 = nullptr;
    platform::TEdit *Edit17 = nullptr;
    platform::TLabel *Label23 = nullptr;
    platform::TEdit *Edit7 = nullptr;
    platform::TEdit *Edit8 = nullptr;
    platform::TEdit *Edit9 = nullptr;
    platform::TLabel *Label12 = nullptr;
    platform::TLabel *Label13 = nullptr;
    platform::TLabel *Label14 = nullptr;
    platform::TEdit *Edit10 = nullptr;
    platform::TEdit *Edit11 = nullptr;
    platform::TEdit *Edit12 = nullptr;
    platform::TLabel *Label15 = nullptr;
    platform::TButton *Button2 = nullptr;
    platform::TLabel *Label26 = nullptr;
    platform::TEdit *Edit18 = nullptr;
    platform::TLabel *Label27 = nullptr;
    platform::TLabel *Label28 = nullptr;
    platform::TEdit *Edit19 = nullptr;
    platform::TLabel *Label29 = nullptr;
    platform::TLabel *Label30 = nullptr;
    platform::TLabel *Label31 = nullptr;
    platform::TLabel *Label32 = nullptr;
    platform::TLabel *Label33 = nullptr;

    // "Berechnen" on the first page: the missing-input check, then ComputeCableLength.
    void Button1Click();
    // "Berechnen" on the second page: the missing-input check, then ComputeMeterCount.
    void Button2Click();

    // Run bus::cableLength / bus::meterCount on the texts the handler read; each result text
    // goes into its field as it comes. Failures propagate.
    void ComputeCableLength(const bus::Inputs &inputs);
    void ComputeMeterCount(const bus::Inputs &inputs);
};

// The main window once the application has created it, otherwise nullptr.
extern TForm1 *Form1;

} // namespace ui
