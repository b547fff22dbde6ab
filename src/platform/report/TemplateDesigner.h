#pragma once

#include "platform/report/ReportData.h"
#include "platform/report/ReportTemplate.h"

#include <QMap>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPushButton;
class QUndoStack;

namespace platform::report {

namespace design {
class DesignScene;
class TemplateChange;
} // namespace design

// What is selected: a band (an index into bandsInOrder) and one of its objects; object -1 is the
// band itself, band -1 the page.
struct DesignSelection {
    int band = -1;
    int object = -1;
    bool operator==(const DesignSelection&) const = default;
};

// A visual editor of a template: the page at scale with its bands and objects where they print,
// moved and resized with the mouse or the arrow keys, their properties in a panel, every change
// one step of an undo stack. Lengths are millimetres, as in the template.
class TemplateDesigner : public QWidget {
    Q_OBJECT
public:
    explicit TemplateDesigner(QWidget* parent = nullptr);

    // Starts over on another template: the undo history is cleared.
    void setTemplate(const ReportTemplate& t);
    const ReportTemplate& currentTemplate() const { return t_; }
    // The datasets and their fields that "add field" offers.
    void setDatasets(const ReportData& data);

    QUndoStack* undoStack() const { return undo_; }
    QGraphicsView* view() const { return view_; }
    DesignSelection selection() const { return sel_; }
    void select(DesignSelection s);
    // Where a band starts on the page, in millimetres from the page's top left.
    QPointF bandOrigin(int band) const;

    // One undoable step; steps with the same `mergeId` on the same selection become one.
    void change(const QString& text, const std::function<void(ReportTemplate&)>& edit, int mergeId = -1);
    void moveSelected(double dx, double dy);
    // Takes the chosen object to another band, moved by (dx, dy) from where it stands on the page.
    void moveSelectedToBand(int band, double dx, double dy);
    void setBandHeight(int band, double height);
    void resizeSelected(double dw, double dh);
    void deleteSelected();

    // Toolbar.
    QAction *AcTexto, *AcCampo, *AcLinea, *AcMarco, *AcImagen, *AcCodigo, *AcGrafica, *AcBanda, *AcBorrar,
        *AcDeshacer, *AcRehacer;
    QComboBox *CmbCampo, *CmbBanda, *CmbZoom;
    // Property panel.
    QLabel* LblSeleccion;
    QLineEdit* TxtExpresion;
    QFontComboBox* CmbFuente;
    QDoubleSpinBox* SpnTamano;
    QCheckBox *ChkNegrita, *ChkCursiva, *ChkSubrayado;
    QComboBox *CmbAlineacion, *CmbAlineacionV, *CmbFormato;
    QCheckBox* ChkAjustar;
    QCheckBox *ChkBordeIzq, *ChkBordeSup, *ChkBordeDer, *ChkBordeInf;
    QDoubleSpinBox* SpnGrosor;
    QPushButton *BtnColorBorde, *BtnColorTexto, *BtnColorRelleno, *BtnSinRelleno;
    QDoubleSpinBox *SpnX, *SpnY, *SpnAncho, *SpnAlto;
    QDoubleSpinBox* SpnAlturaBanda;
    QComboBox* CmbDataset;
    QComboBox* CmbGrupo; // the field a group band breaks on
    QComboBox* CmbPapel;
    QDoubleSpinBox *SpnAnchoPagina, *SpnAltoPagina, *SpnMargenIzq, *SpnMargenSup, *SpnMargenDer,
        *SpnMargenInf;

Q_SIGNALS:
    // After every change, undo and redo included.
    void templateChanged();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class design::TemplateChange;
    friend class design::DesignScene;
    void apply(const ReportTemplate& t, DesignSelection s);
    // One undo step to `after`, choosing `sel` with it.
    void commit(const QString& text, ReportTemplate after, DesignSelection sel);
    void rebuild();
    void showProperties();
    void addObject(ReportObject o);
    void addField();
    void addBand();
    void addGroupBand(BandKind kind);
    void setGroupField();
    ReportObject* selectedObject();
    Band* selectedBand();
    void setZoom(double zoom);
    QWidget* crearPanel();
    void row(QWidget* w, const QString& label, int group);

    ReportTemplate t_;
    DesignSelection sel_;
    QMap<QString, QStringList> datasets_;
    QUndoStack* undo_;
    design::DesignScene* scene_;
    QGraphicsView* view_;
    QFormLayout* form_;
    std::vector<std::pair<QWidget*, int>> rows_; // each row of the panel and what it belongs to
    bool filling_ = false;
};

} // namespace platform::report
