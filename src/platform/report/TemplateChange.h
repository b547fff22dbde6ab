#pragma once

#include "platform/report/TemplateDesigner.h"

#include <QUndoCommand>

namespace platform::report::design {

// Every edit is a snapshot of the whole template: templates are small, and a snapshot cannot
// drift from what the edit did.
class TemplateChange : public QUndoCommand {
public:
    TemplateChange(TemplateDesigner* d, const QString& text, ReportTemplate after, DesignSelection sel,
                   int id)
        : QUndoCommand(text), d_(d), before_(d->t_), after_(std::move(after)), selBefore_(d->sel_),
          selAfter_(sel), id_(id) {}
    void redo() override { d_->apply(after_, selAfter_); }
    void undo() override { d_->apply(before_, selBefore_); }
    int id() const override { return id_; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* o = static_cast<const TemplateChange*>(other);
        if (o->selAfter_ != selAfter_)
            return false;
        after_ = o->after_;
        return true;
    }

private:
    TemplateDesigner* d_;
    ReportTemplate before_, after_;
    DesignSelection selBefore_, selAfter_;
    int id_;
};

} // namespace platform::report::design
