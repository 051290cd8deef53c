#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Control.h"
#include "platform/Picture.h"

// What a picture property takes: a picture, a graphic, or nothing (empty).
// The property copies the graphic; the source stays with its owner.
class TPictureSource {
 public:
  TPictureSource(std::nullptr_t) {}
  TPictureSource(const TPicture& picture) : FGraphic(picture.Graphic()) {}
  TPictureSource(const TPicture* picture)
      : FGraphic(picture != nullptr ? picture->Graphic() : nullptr) {}
  TPictureSource(const TGraphic& graphic) : FGraphic(&graphic) {}
  TPictureSource(const TGraphic* graphic) : FGraphic(graphic) {}

  void AssignTo(TPicture& target) const { target.Assign(FGraphic); }

 private:
  const TGraphic* FGraphic = nullptr;
};

// A windowless image button. It shows one picture, a copy of one of eight
// state pictures (normal, pointer over, pressed, disabled; each plain and
// for the check state), with an optional one-line caption whose colour
// follows the state. The state pictures come from the window's design or
// from PNG skin files.
class TSQButton : public TGraphicControl {
 public:
  TSQButton();

  // The displayed picture. Writing copies the value into it.
  TPicture& Picture() { return FPicture; }
  const TPicture& Picture() const { return FPicture; }
  void SetPicture(TPictureSource value);

  // Selects the check pictures. Every write shows the normal picture of the
  // chosen set, also an unchanged value and also an empty picture.
  bool Check() const { return FCheck; }
  void SetCheck(bool value);

  // The state pictures. Writing one copies the value into it; only a write
  // of the normal picture also changes what is shown.
  const TPicture& PictureNormal() const { return FPictureNormal; }
  void SetPictureNormal(TPictureSource value);
  const TPicture& PictureMouseOver() const { return FPictureMouseOver; }
  void SetPictureMouseOver(TPictureSource value) { value.AssignTo(FPictureMouseOver); }
  const TPicture& PictureMouseDown() const { return FPictureMouseDown; }
  void SetPictureMouseDown(TPictureSource value) { value.AssignTo(FPictureMouseDown); }
  const TPicture& PictureDisable() const { return FPictureDisable; }
  void SetPictureDisable(TPictureSource value) { value.AssignTo(FPictureDisable); }
  const TPicture& PictureCheckNormal() const { return FPictureCheckNormal; }
  void SetPictureCheckNormal(TPictureSource value) { value.AssignTo(FPictureCheckNormal); }
  const TPicture& PictureCheckMouseOver() const { return FPictureCheckMouseOver; }
  void SetPictureCheckMouseOver(TPictureSource value) { value.AssignTo(FPictureCheckMouseOver); }
  const TPicture& PictureCheckMouseDown() const { return FPictureCheckMouseDown; }
  void SetPictureCheckMouseDown(TPictureSource value) { value.AssignTo(FPictureCheckMouseDown); }
  const TPicture& PictureCheckDisable() const { return FPictureCheckDisable; }
  void SetPictureCheckDisable(TPictureSource value) { value.AssignTo(FPictureCheckDisable); }

  // Caption colours per state. The normal colour is applied at once; the
  // others show at the next event that selects them.
  TColor TxtColorNormal() const { return FTxtColorNormal; }
  void SetTxtColorNormal(TColor value);
  TColor TxtColorMouseOver() const { return FTxtColorMouseOver; }
  void SetTxtColorMouseOver(TColor value) { FTxtColorMouseOver = value; }
  TColor TxtColorMouseDown() const { return FTxtColorMouseDown; }
  void SetTxtColorMouseDown(TColor value) { FTxtColorMouseDown = value; }
  TColor TxtColorDisable() const { return FTxtColorDisable; }
  void SetTxtColorDisable(TColor value) { FTxtColorDisable = value; }

  // Left edge of the caption, in pixels from the button's left edge.
  std::int32_t TxtOffsetWidth() const { return FTxtOffsetWidth; }
  void SetTxtOffsetWidth(std::int32_t value);

  // Base file names of the plain and the check skin pictures; nothing is
  // loaded until SkinChange.
  const std::string& SkinName() const { return FSkinName; }
  void SetSkinName(const std::string& value) { FSkinName = value; }
  const std::string& SkinCheckName() const { return FSkinCheckName; }
  void SetSkinCheckName(const std::string& value) { FSkinCheckName = value; }

  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool value);
  // Given to the displayed graphic's transparency flag (not icons').
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  // Repaint while the displayed picture decodes progressively.
  bool IncrementalDisplay() const { return FIncrementalDisplay; }
  void SetIncrementalDisplay(bool value) { FIncrementalDisplay = value; }

  // A canvas that draws into the displayed picture. An empty picture first
  // becomes a bitmap of the button's size. Throws EInvalidOperation when the
  // displayed graphic is not a bitmap.
  TCanvas& Canvas();

  // Loads the state pictures from "<SkinPath>/<SkinName>_normal.png" and the
  // other suffixes (_over, _down, _disable), the check pictures likewise
  // from SkinCheckName, then shows the normal picture of the current set.
  // Missing files are skipped; an undecodable one throws EInvalidGraphic
  // with the pictures loaded before it kept.
  void SkinChange(const std::string& SkinPath);

  // Where the displayed picture is drawn, in button coordinates.
  TRect CalcPictureRect() const;
  // Proposes the displayed picture's size, as far as Align lets it.
  bool CalcAutoSize(int& NewWidth, int& NewHeight);
  // The displayed graphic's palette handle; 0 when there is none.
  std::uintptr_t PicturePalette() const;

  TMouseEvent OnMouseDownEx;
  TMouseEvent OnMouseUpEx;
  TNotifyEvent OnMouseEnterEx;
  TNotifyEvent OnMouseLeaveEx;
  TProgressEvent OnProgress;

 protected:
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  void CMEnabledChanged(TMessage& message) override;
  void Paint(TCanvas& canvas) override { PaintButton(canvas); }
  void PaintButton(TCanvas& canvas);
  void PictureProgress(TGraphic& Sender, TProgressStage Stage, std::uint8_t PercentDone,
                       bool RedrawNow, const TRect& R, const std::string& Msg);
  // Runs after every change of the displayed picture and after a change of
  // Stretch, Center, Proportional or Transparent.
  void DisplayChanged();
  // Asks the parent form to realise its palette again when the displayed
  // graphic's palette changed; returns whether it asked.
  bool CheckPaletteChange();

 private:
  // The base's own pointer events are the button's: users hook the Ex events.
  using TControl::OnMouseDown;
  using TControl::OnMouseEnter;
  using TControl::OnMouseLeave;
  using TControl::OnMouseUp;

  void HandleMouseEnter(TComponent* Sender);
  void HandleMouseLeave(TComponent* Sender);
  void HandleMouseDown(TComponent* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void HandleMouseUp(TComponent* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // Sets the caption colour, then shows the state picture of the current set
  // when it has a graphic.
  void ApplyState(TColor color, const TPicture& plain, const TPicture& check);
  void SetLayoutFlag(bool& flag, bool value);
  void PaintBuffered(TCanvas& canvas);
  void DrawCaption(TCanvas& canvas);

  TPicture FPicture;
  bool FCheck = false;
  TPicture FPictureNormal;
  TPicture FPictureMouseOver;
  TPicture FPictureMouseDown;
  TPicture FPictureDisable;
  TPicture FPictureCheckNormal;
  TPicture FPictureCheckMouseOver;
  TPicture FPictureCheckMouseDown;
  TPicture FPictureCheckDisable;
  TColor FTxtColorNormal = clBlack;
  TColor FTxtColorMouseOver = clBlack;
  TColor FTxtColorMouseDown = clBlack;
  TColor FTxtColorDisable = clBlack;
  std::int32_t FTxtOffsetWidth = 25;
  bool FStretch = false;
  bool FCenter = false;
  bool FIncrementalDisplay = false;
  bool FTransparent = false;
  bool FDrawing = false;
  bool FProportional = false;
  std::string FSkinName;
  std::string FSkinCheckName;
};
