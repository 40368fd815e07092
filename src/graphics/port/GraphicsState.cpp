/*
 * Saves and restores a port's clip and drawing state through records the caller holds, each save
 * paired with one restore. The clip record owns a heap copy that only the restore frees, while the
 * state record is guarded by its valid flag. Neither record owns the port, which must outlive it.
 */
#include "graphics/port/GraphicsState.h"

#include "graphics/port/GraphicsGTK.h"
#include "pane/Pane.h"

void SaveGraphicsClip(GraphicsClipRecord* record, Graphics* port) {
  record->port = port;
  record->clip = nullptr;
  GraphicsGTK* gtk = dynamic_cast<GraphicsGTK*>(port);
  // A port of another class also leaves null here, and restoring that does nothing to it.
  if (gtk && gtk->HasClip()) record->clip = new QN::Rect(*gtk->ClipRect());
}

void RestoreGraphicsClip(GraphicsClipRecord* record) {
  QN::Rect* clip = record->clip;
  // Cleared first, so a second restore removes the clip instead of freeing the copy twice.
  record->clip = nullptr;
  if (record->port) {
    if (clip) {
      // The copy is in pane coordinates; SetClipRect takes port coordinates.
      QN::Rect r = *clip;
      // Uses the origin of now: at -20, a saved left edge of 50 becomes 30.
      QN::OffsetRect(&r, record->port->OriginX(), record->port->OriginY());
      GraphicsSetClipRect(record->port, &r);
    } else {
      GraphicsSetClipRect(record->port, nullptr);
    }
  }
  delete clip;
}

void GraphicsSetClipRect(Graphics* port, const QN::Rect* rect) {
  if (!port) return;
  if (rect) {
    port->SetClipRect(*rect);
    return;
  }
  if (GraphicsGTK* gtk = dynamic_cast<GraphicsGTK*>(port)) gtk->RemoveClip();
}

void GraphicsStateSave(GraphicsStateRecord* record, Graphics* port) {
  record->port = port;
  // Without a port the remaining fields stay unset, so the restore must test valid before reading
  // them.
  record->valid = port != nullptr;
  if (!port) return;
  record->foreColor = port->ForeColor();
  record->penWidth = port->PenWidth();
  record->penHeight = port->PenHeight();
  record->penMode = port->PenMode();
  record->originX = port->OriginX();
  record->originY = port->OriginY();
  record->textFont = port->TextFont();
  record->textSize = port->TextSize();
  record->textStyle = port->TextStyle();
  record->scale = port->Scale();
}

void GraphicsStateRestore(GraphicsStateRecord* record) {
  Graphics* port = record->port;
  if (!record->valid || !port) return;
  port->SetForeColor(record->foreColor);
  port->SetOrigin(record->originX, record->originY);
  port->SetPenMode(record->penMode);
  port->SetPenSize(record->penWidth, record->penHeight);
  port->SetTextFont(record->textFont);
  port->SetTextSize(record->textSize);
  port->SetTextStyle(record->textStyle);
  port->SetScale(record->scale);
  // A repeated restore now returns early and cannot overwrite later changes.
  record->valid = false;
}

void SetPortOriginForPane(Graphics* port, Pane* pane) {
  if (!port || !pane) return;
  if (pane->IsWindow())
    port->SetOrigin(0, 0);
  else
    port->SetOrigin(-pane->Left(), -pane->Top());
}
