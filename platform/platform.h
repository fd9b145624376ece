// The services the game asks of its desktop: one main window with a menu,
// accelerators, a client area drawn through a back buffer, memory drawing
// surfaces, timer 1, message boxes, file dialogs, the help viewer, the
// toolbar and score bar controls, and the single-instance check.
//
// This header is the whole contract between the game (engine/, files/,
// window/, dialogs/, sound/) and the toolkit. Only platform/ includes Qt,
// SDL or system headers. Each function says what the game relies on.
// Paths are UTF-8 with "/" between names on every system (on Windows too:
// "C:/Games/Kaitel32/"); a backend converts at its system's calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Basic types

struct PlatformRect {
    int Left, Top, Right, Bottom;  // Right and Bottom exclusive
};

struct PlatformSize {
    int Width, Height;
};

struct PlatformPoint {
    int X, Y;
};

// 0x00RRGGBB
using Colour = uint32_t;
constexpr Colour MakeColour(int red, int green, int blue)
{
    return (uint32_t(red & 255) << 16) | (uint32_t(green & 255) << 8) | uint32_t(blue & 255);
}

// ---------------------------------------------------------------------------
// Program start and the message loop

// Runs the game's entry (GameMain below) inside the toolkit's application
// object. Called from main().
int RunPlatformProgram(int argc, char** argv, int (*gameMain)());

// Folder holding the data the program ships (media/, tiles/, help), found
// from the executable's own location; ends with "/".
std::string DataDirectory();

// The process's current directory, without a trailing "/".
std::string CurrentDirectoryPath();

// The single-instance check, per user and display. Returns false when this
// process is now the one running instance of the window class (it holds
// that until it ends); true when another one runs, which has been asked to
// restore and raise its window. Of two starts at the same moment exactly one
// gets false. Without a folder only this user may enter, there is no
// check: every start gets false.
bool AskRunningInstanceToShow(const std::string& windowClass);

// Runs the message loop until PostQuitRequest; returns the quit code.
int RunMessageLoop();
void PostQuitRequest(int code);

// Processes pending events once (used by tests and nested waits).
void ProcessPendingEvents();

// ---------------------------------------------------------------------------
// The player's language. The desktop shows the game's texts in the language
// of the player's locale: the menus, the tooltips, the dialogs' captions and
// labels, the message boxes, the file dialogs' filter names and the help it
// translates itself, where they reach the screen. A line the game makes
// from figures it formats from the format string this returns, and a line
// it sets into a control it passes through here: the translation of the
// text, or the text itself when there is none (without a locale, under C
// or POSIX, and on the null backend).
// Values the game reads back or writes into its files never go through it.
std::string TranslateText(const std::string& text);
// Marks a text the game keeps and has translated later (a label of a table
// handed to TranslateText, a file dialog's filter name), so that the
// translation check finds it; it changes nothing.
constexpr const char* ShownText(const char* text)
{
    return text;
}

// ---------------------------------------------------------------------------
// Messages delivered to the game's window procedure

enum class MessageKind {
    Paint,            // Rect: the area to repaint; the back buffer there has
                      // already been filled with the button-face colour.
    Size,             // Code: SizeRestored or SizeMinimized
    Activate,         // the main window became active
    KillFocus,        // the main window lost the keyboard focus
    Close,            // the window's close box or system menu
    Notify,           // Id: the command or control; Code: NotifyTooltip, NotifyRightClick
    Command,          // Id: command id; Code: notification code (0 for menus)
    Timer,            // timer 1 fired
    MouseMove,        // X, Y client position; Keys
    LeftButtonUp,     // X, Y client position; Keys
    RightButtonDown,  // X, Y client position; Keys
    MusicNotify,      // the music sequencer finished (Code: notification)
    KeyPress,         // Id: a board key below, pressed without modifiers
                      // while the main window has the keyboard focus
};

constexpr int SizeRestored = 0;
constexpr int SizeMinimized = 1;

constexpr int NotifyTooltip = 1;
constexpr int NotifyRightClick = 2;

// Notification codes of a command from an edit control.
constexpr int EditSetFocus = 0x0100;

// Key-state flags of pointer messages.
constexpr unsigned KeyLeftButton = 0x0001;
constexpr unsigned KeyRightButton = 0x0002;
constexpr unsigned KeyShift = 0x0004;
constexpr unsigned KeyControl = 0x0008;
constexpr unsigned KeyMiddleButton = 0x0010;

struct WindowMessage {
    MessageKind Kind;
    int Id;
    int Code;
    int X, Y;
    unsigned Keys;
    PlatformRect Rect;
};

// The game's window procedure. For a NotifyTooltip it returns the string-table
// id of the tooltip text (0 for none); otherwise the result is not used.
using WindowProcedure = int (*)(const WindowMessage&);

// ---------------------------------------------------------------------------
// The main window

// Menu resource: a flat list of entries; PopupBegin opens a submenu whose
// items follow until its PopupEnd. Text uses "&" for the mnemonic and "\t"
// before the right-aligned accelerator text.
enum class MenuEntryKind { Item, Separator, PopupBegin, PopupEnd };
struct MenuEntry {
    MenuEntryKind Kind;
    int Id;
    const char* Text;
};

// Keys beyond the letters and digits, numbered as the original platform's
// virtual keys. KeyPress messages carry the board keys: Return, Space and
// PageUp to Down. Accelerators take letters, digits, KeyEscape, KeyF1 and
// KeyF2.
constexpr int KeyReturn = 0x0D;  // also the keypad's Enter
constexpr int KeyEscape = 27;
constexpr int KeySpace = 0x20;
constexpr int KeyPageUp = 0x21;
constexpr int KeyPageDown = 0x22;
constexpr int KeyEnd = 0x23;
constexpr int KeyHome = 0x24;
constexpr int KeyLeft = 0x25;
constexpr int KeyUp = 0x26;
constexpr int KeyRight = 0x27;
constexpr int KeyDown = 0x28;
constexpr int KeyF1 = 0x70;
constexpr int KeyF2 = 0x71;

// Accelerator: a key with modifiers. A key with Shift is another key than
// the same key without it.
struct AcceleratorEntry {
    int Key;
    bool Control;
    int Command;
    bool Shift = false;
};

// Names the desktop entry that launches the program (the entry's file name
// without ".desktop"), so that the desktop ties the program's windows to its
// launcher and icon. Before CreateMainWindow: a window carries the name from
// its creation.
void SetDesktopEntryName(const std::string& name);

// Creates the main window hidden: caption and system menu, minimise box, no
// sizing border, no maximise box; the client area has the button-face colour.
// Only one main window exists.
void CreateMainWindow(const std::string& windowClass, const std::string& title,
                      WindowProcedure procedure, const MenuEntry* menu, size_t menuCount);

// The string table: tooltip texts are looked up here by the id the window
// procedure returns for a NotifyTooltip.
struct StringEntry {
    int Id;
    const char* Text;
};
void SetStringTable(const StringEntry* table, size_t count);

// Accelerators work application-wide, also while a modeless dialog has the
// focus; each sends a Command message to the window procedure.
void SetAccelerators(const AcceleratorEntry* table, size_t count);

void ShowMainWindow();
// Runs the step once, on the main thread, as soon as the main window has
// been painted on the screen for the first time: what can wait until the
// player sees the window waits there. When the window was already painted
// the step runs at once. Steps run in the order they were given.
void AfterFirstPaint(void (*step)());
// The main window's rectangle on the screen, its frame included.
PlatformRect MainWindowRect();
void MinimizeMainWindow();
void RestoreAndRaiseMainWindow();
bool IsMainWindowMinimized();
bool IsMainWindowVisible();
void GiveFocusToMainWindow();

void SetMainCaption(const std::string& caption);
std::string MainCaption();

// Window sizes and positions. The "window" is the client area plus the menu
// bar (and any frame the platform reports); the client area is what the game
// draws on. Setting the window size keeps its position.
PlatformSize MainWindowSize();
PlatformSize ClientSize();
void SetMainWindowSize(int width, int height);
PlatformPoint MainWindowPosition();
void MoveMainWindow(int x, int y);
// Brings a window that a stored position put out of reach back: unless its
// title bar and one of its top corners lie on an available screen, it is
// moved onto the nearest screen, whole where it fits. A window that can be
// grabbed stays where it is.
void KeepMainWindowOnScreen();

// Menu check marks and greying, by command id. CheckMenuCommand returns
// whether the item was ticked before.
bool CheckMenuCommand(int id, bool checked);
bool IsMenuCommandChecked(int id);
void EnableMenuCommand(int id, bool enabled);
bool IsMenuCommandEnabled(int id);
// A submenu by position: the popup at barPosition on the menu bar, and in it
// the submenu at itemPosition (separators count), or -1 for the popup itself.
void EnableSubMenu(int barPosition, int itemPosition, bool enabled);
bool IsSubMenuEnabled(int barPosition, int itemPosition);

// Asks for a repaint of a client rectangle through the game's paint handler.
void InvalidateClientRect(const PlatformRect& rect);
void InvalidateClient();

// ---------------------------------------------------------------------------
// Drawing surfaces. Surface 0 is the client area's back buffer; drawing into
// it shows on screen at the next event-loop turn. Other surfaces are memory
// drawing contexts made with CreateSurface. All drawing is clipped.

using SurfaceId = int;
constexpr SurfaceId WindowSurface = 0;

// Returns a new surface filled with black, or -1 when it cannot be made.
SurfaceId CreateSurface(int width, int height);
void DeleteSurface(SurfaceId surface);
PlatformSize SurfaceSize(SurfaceId surface);

// Exact pixel copy of a w x h rectangle.
void CopySurfaceRect(SurfaceId destination, int dx, int dy, int w, int h,
                     SurfaceId source, int sx, int sy);
// Many copies of one size at once, as the board draws its cells: the same
// pixels as a CopySurfaceRect of each in turn, in order, at a fraction of the
// cost. Each copy is clipped on its own.
struct CellCopy {
    int DestinationX, DestinationY;
    int SourceX, SourceY;
};
void CopySurfaceCells(SurfaceId destination, SurfaceId source, int w, int h,
                      const CellCopy* copies, size_t count);
void FillSurfaceRect(SurfaceId surface, int x, int y, int w, int h, Colour colour);
// One-pixel line from (x0, y0) toward (x1, y1): the start point is drawn, the
// end point is not.
void DrawSurfaceLine(SurfaceId surface, int x0, int y0, int x1, int y1, Colour colour);
Colour SurfacePixel(SurfaceId surface, int x, int y);

// The screen's device pixel ratio in hundredths: 100 when one pixel of the
// game is one of the screen. Above 100, the backend keeps beside every
// surface its twin in screen pixels and shows that, while the game draws and
// reads the surfaces in its own pixels as at 100.
int DevicePixelPercent();

// A drawing of an image made for a device pixel ratio above 1: the same
// picture with Percent / 100 as many pixels each way, a whole bitmap as a
// Dib's block (information header, colour table, pixels).
struct ScaledDib {
    int Percent;
    std::vector<uint8_t> Block;
};

// Copies a device-independent bitmap (a 40-byte information header followed by
// its colour table or bit-field masks, then pixels) into a surface, stretched
// from the source rectangle (sx, sy, sw, sh, in image coordinates as seen,
// top row 0) to the destination rectangle. Shrinking combines the dropped
// pixels by AND; growing repeats the nearest source pixel. Missing pixels
// (a short pixel block) read as 0. Returns false when the format is unknown.
// The surface's twin is drawn from the scaled drawing that best fits its
// size, or smoothly from the bitmap itself where none has pixels enough.
bool StretchDibToSurface(SurfaceId destination, int dx, int dy, int dw, int dh,
                         int sx, int sy, int sw, int sh,
                         const uint8_t* info, size_t infoSize,
                         const uint8_t* pixels, size_t pixelsSize,
                         const std::vector<ScaledDib>* scaled = nullptr);

// The system's button-face colour.
Colour ButtonFaceColour();

// ---------------------------------------------------------------------------
// Timer 1 of the main window: a Timer message every period until stopped.

void StartTimer1(int milliseconds);
void StopTimer1();
bool IsTimer1Running();

// ---------------------------------------------------------------------------
// Message boxes: modal to the main window, running a nested event loop in
// which timer and pointer messages keep arriving.

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxIcon { None, Information, Question, Warning, Error };
constexpr int AnswerOk = 1;
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;

int ShowMessageBox(const std::string& text, const std::string& caption,
                   MessageBoxButtons buttons, MessageBoxIcon icon = MessageBoxIcon::None);

// ---------------------------------------------------------------------------
// Open and save file dialogs (modal).

struct FileDialogRequest {
    std::string FilterName;     // e.g. "Bitmap"
    std::string FilterPattern;  // e.g. "*.bmp" or "*.mid;*.rmi"
    std::string InitialFolder;  // start folder
    std::string FileName;       // in: proposed name; out: the chosen path
    bool Save;                  // save dialog instead of open
    std::vector<std::string> Places = {};  // folders offered in the side panel too
};

// Returns true and fills FileName with the full path when a file was chosen.
bool ShowFileDialog(FileDialogRequest& request);

// ---------------------------------------------------------------------------
// Help: shows a help document in a viewer window. A document of the player's
// language beside it ("Kaitel_ja.hlp" for "Kaitel.hlp") is shown instead when
// there is one. When the file does not exist, the viewer says so.

void ShowHelpDocument(const std::string& path);

// ---------------------------------------------------------------------------
// The toolbar (laid over the top of the client area) and the score bar (laid
// over its bottom). Both are created hidden.

struct ToolbarButton {
    int Command;  // 0 for a separator
    int Image;    // index into the image strip
};

// The toolbar reports its right click under controlId, the move counter its
// focus under moveCounterId (the ids are the game's own). images: the image
// strip as a device-independent bitmap of 16 x 16 images; scaledImages its
// drawings for the higher device pixel ratios.
void CreateToolbar(int controlId, int moveCounterId, const ToolbarButton* buttons, size_t count,
                   const uint8_t* imageInfo, size_t imageInfoSize,
                   const uint8_t* imagePixels, size_t imagePixelsSize,
                   const std::vector<ScaledDib>* scaledImages = nullptr);
void ShowToolbar(bool shown);
bool IsToolbarVisible();
int ToolbarHeight();
void EnableToolbarButton(int command, bool enabled);
bool IsToolbarButtonEnabled(int command);
// Raises the toolbar above the board and repaints it at once.
void RepaintToolbar();
// The read-only move counter inside the toolbar.
void PlaceMoveCounter(int x, int y, int width, int height);
void SetMoveCounterText(const std::string& text);
std::string MoveCounterText();
// Height of one line of the menu bar.
int MenuLineHeight();

// The score bar reports its right click under controlId.
void CreateScoreBar(int controlId);
void ShowScoreBar(bool shown);
bool IsScoreBarVisible();
int ScoreBarHeight();
// Right edges of the parts, in client pixels.
void SetScoreBarParts(const int* rightEdges, int count);
void SetScoreBarText(int part, const std::string& text);
std::string ScoreBarText(int part);

// ---------------------------------------------------------------------------
// Dialogs: a template (data) plus a procedure that reacts to the dialog's
// messages. The layer builds the window with absolutely placed controls; all
// positions and sizes in a template are dialog units of the template's font:
// x units are a quarter of the font's average character width, y units an
// eighth of its height. Fonts: "ＭＳ Ｐゴシック" is IPAPGothic, "ＭＳ ゴシック"
// IPAGothic, "ＭＳ 明朝" IPAMincho.

enum class ControlKind {
    Static,         // a line of text
    Edit,           // a one-line edit field
    ListBox,        // a list of text rows; rows may hold tab-separated columns
    Button,         // a push button; pressing it sends a command with its id
    DefaultButton,  // the push button that Enter presses
    ComboBox,       // a drop-down list with an edit field
    HorizontalScrollBar,
    GroupBox,
    Icon,           // the program's icon as set when the dialog is built (SetProgramIcon), 32 x 32
    TreeView,       // a tree of items with images, expand buttons and lines
};

// Control style flags.
constexpr unsigned ControlBorder = 0x0001;
constexpr unsigned ControlReadOnly = 0x0002;
constexpr unsigned ControlHidden = 0x0004;
constexpr unsigned ControlDisabled = 0x0008;
constexpr unsigned ControlVerticalScroll = 0x0010;   // list boxes
constexpr unsigned ControlTabStops = 0x0020;         // list boxes: default tab stops
constexpr unsigned ControlNotify = 0x0040;           // list boxes: selection notifications
constexpr unsigned ControlAutoHorizontalScroll = 0x0080;  // edit fields scroll sideways
constexpr unsigned ControlCentered = 0x0100;  // statics: each line centred, long texts wrap
constexpr unsigned ControlSunken = 0x0200;    // statics: a sunken edge around the control
constexpr unsigned ControlHorizontalScroll = 0x0400;  // list boxes: a horizontal scroll bar for long rows
constexpr unsigned ControlSorted = 0x0800;            // list boxes: rows are kept sorted

struct ControlTemplate {
    ControlKind Kind;
    int Id;
    const char* Text;
    int X, Y, Width, Height;  // dialog units
    unsigned Style;
};

// Dialog style flags.
constexpr unsigned DialogCaption = 0x0001;      // a title bar with the caption
constexpr unsigned DialogSystemMenu = 0x0002;   // a close box
constexpr unsigned DialogSystemModal = 0x0004;  // blocks the whole program while modal

struct DialogTemplate {
    int Id;
    const char* Caption;
    const char* FontName;
    int FontPoints;
    int Width, Height;  // dialog units
    unsigned Style;
    const ControlTemplate* Controls;
    size_t ControlCount;
};

using DialogId = int;  // 0 is no dialog

enum class DialogMessageKind {
    Init,      // the dialog has been built, before it is shown
    Command,   // Id: the control; Code: its notification (0 for a button press)
    Activate,  // Code: 1 when the dialog became active, 0 when it lost activation
    Scroll,    // Id: the scroll bar; Code: the request below; Position: the thumb position
    Show,      // Code: 1 shown, 0 hidden
    Paint,     // the dialog's face has been erased; DrawDialogText draws on it now
};

// Notifications of a Command message.
constexpr int ListSelectionChanged = 1;
constexpr int ListDoubleClicked = 2;
constexpr int ComboSelectionChanged = 1;
constexpr int ComboEditChanged = 5;
// Tree views: Position is the item.
constexpr int TreeSelectionChanged = 1;
constexpr int TreeItemExpanded = 3;

// Scroll requests.
constexpr int ScrollLineLeft = 0;
constexpr int ScrollLineRight = 1;
constexpr int ScrollPageLeft = 2;
constexpr int ScrollPageRight = 3;
constexpr int ScrollThumbPosition = 4;
constexpr int ScrollThumbTrack = 5;
constexpr int ScrollLeftEnd = 6;
constexpr int ScrollRightEnd = 7;
constexpr int ScrollEnd = 8;

struct DialogMessage {
    DialogMessageKind Kind;
    int Id;
    int Code;
    int Position;
};

// The procedure returns nonzero when it handled the message.
using DialogProcedure = int (*)(DialogId dialog, const DialogMessage& message);

// A modeless dialog owned by the main window, created hidden; Init is sent
// before this returns.
DialogId CreateModelessDialog(const DialogTemplate& dialog, DialogProcedure procedure);
// Runs a modal dialog owned by the main window in a nested event loop until
// the procedure calls EndModalDialog; returns the code given there.
int RunModalDialog(const DialogTemplate& dialog, DialogProcedure procedure);
void EndModalDialog(DialogId dialog, int result);
void DestroyDialog(DialogId dialog);
bool DialogExists(DialogId dialog);

void ShowDialog(DialogId dialog, bool shown);
bool IsDialogVisible(DialogId dialog);
// Screen position of the dialog's top-left corner (its frame).
void MoveDialog(DialogId dialog, int x, int y, bool repaint);
PlatformPoint DialogPosition(DialogId dialog);
// The dialog's rectangle on the screen, its frame included.
PlatformRect DialogRect(DialogId dialog);
// Erases a rectangle of the dialog's face (client pixels) and sends Paint
// for it once the event loop turns.
void InvalidateDialogRect(DialogId dialog, const PlatformRect& rect);
// Only while the dialog's procedure handles Paint: a line of text with its
// top-left corner at (x, y) of the dialog's face, in the dialog's font, with
// a transparent background.
void DrawDialogText(DialogId dialog, int x, int y, const std::string& text);

void SetDialogItemText(DialogId dialog, int id, const std::string& text);
std::string DialogItemText(DialogId dialog, int id);
void ShowDialogItem(DialogId dialog, int id, bool shown);
// Whether the control itself is shown; this holds while its dialog is hidden.
bool IsDialogItemVisible(DialogId dialog, int id);
void EnableDialogItem(DialogId dialog, int id, bool enabled);
bool IsDialogItemEnabled(DialogId dialog, int id);
void FocusDialogItem(DialogId dialog, int id);
// Selects the whole text of an edit field.
void SelectAllDialogItemText(DialogId dialog, int id);
// The pixel rectangle of a control inside its dialog (for tests and layout).
PlatformRect DialogItemRect(DialogId dialog, int id);

// List boxes and the lists of combo boxes. Indices count from 0. A sorted
// list box puts every new row at its place in the order (by text, without
// regard to letter case), whatever index is asked for.
void ClearListRows(DialogId dialog, int id);
int AppendListRow(DialogId dialog, int id, const std::string& text);
void InsertListRow(DialogId dialog, int id, int index, const std::string& text);
void DeleteListRow(DialogId dialog, int id, int index);
int ListRowCount(DialogId dialog, int id);
std::string ListRow(DialogId dialog, int id, int index);
void SelectListRow(DialogId dialog, int id, int index);  // -1 selects none
int SelectedListRow(DialogId dialog, int id);

// Tree views. Items are numbered by the layer; 0 is no item, and as a
// parent the top level. Images are 16 x 16 device-independent bitmaps (the
// information header with its colour table, and the pixels); the colour of
// an image's top-left pixel is its background, where the tree's own colour
// shows. AddTreeImage returns the image's index, -1 when it cannot be used;
// scaled are its drawings for the higher device pixel ratios.
using TreeItem = int;
constexpr TreeItem TreeTopLevel = 0;
int AddTreeImage(DialogId dialog, int id, const uint8_t* info, size_t infoSize, const uint8_t* pixels,
                 size_t pixelsSize, const std::vector<ScaledDib>* scaled = nullptr);
// Inserts an item sorted by text among its siblings (without regard to
// letter case); returns it, or 0 when the parent does not exist.
TreeItem InsertTreeItem(DialogId dialog, int id, TreeItem parent, const std::string& text, int image,
                        int selectedImage);
// Shows an expand button on an item whose children are not inserted yet.
void SetTreeItemHasChildren(DialogId dialog, int id, TreeItem item, bool hasChildren);
TreeItem TreeItemParent(DialogId dialog, int id, TreeItem item);
// The children in their order; for TreeTopLevel the top-level items.
std::vector<TreeItem> TreeItemChildren(DialogId dialog, int id, TreeItem item);
std::string TreeItemText(DialogId dialog, int id, TreeItem item);
void ExpandTreeItem(DialogId dialog, int id, TreeItem item);
void SelectTreeItem(DialogId dialog, int id, TreeItem item);
TreeItem SelectedTreeItem(DialogId dialog, int id);

// Horizontal scroll bars.
void SetScrollRange(DialogId dialog, int id, int minimum, int maximum);
void SetScrollPosition(DialogId dialog, int id, int position);
int ScrollPosition(DialogId dialog, int id);

// The position a scroll request asks for, from the bar's position now: one
// step left or right moves by 1, a page by pageStep, the released thumb
// names its own position; the dragged thumb and every other request keep
// the position. SetScrollPosition then holds it within the range.
int RequestedScrollPosition(const DialogMessage& request, int position, int pageStep);

// ---------------------------------------------------------------------------
// The program's icon: the main window's icon and the one Icon controls show.
// Each image is a device-independent bitmap of 32 bits per pixel, bottom-up,
// whose fourth byte is the pixel's opacity; one image per size.
struct IconImage {
    const uint8_t* Data;  // the 40-byte information header, then the pixels
    size_t Size;
};
void SetProgramIcon(const IconImage* images, size_t count);

// ---------------------------------------------------------------------------
// Files, folders and drives, as the system's file search reports them.

// On Windows each is the system's attribute of the same number.
constexpr unsigned FileReadOnly = 0x01;   // a folder nobody may write (no write permission at all)
constexpr unsigned FileHidden = 0x02;     // its name starts with "."
constexpr unsigned FileSystem = 0x04;     // a virtual file system of the system (/proc, /sys, /dev, /run...)
constexpr unsigned FileDirectory = 0x10;  // a folder
constexpr unsigned FileLink = 0x400;      // a symbolic link (to a folder, for folders); a reparse point

struct FoundFile {
    std::string Name;  // without the folder
    unsigned Attributes;
};

// The entries of a folder whose names match a pattern: the folder (with its
// trailing "/") followed by a name pattern with "*" and "?", matched without
// regard to letter case ("/snd/*.wav", "/home/*.*"; "*.*" matches every
// name, also those without a dot). Never "." or "..". Empty when the folder
// cannot be read.
std::vector<FoundFile> FindFiles(const std::string& pattern);
// The same search, handing each entry to the function as it is found, until
// the function returns false.
void SearchFiles(const std::string& pattern, const std::function<bool(const FoundFile&)>& each);

enum class DriveType { Unknown, Removable, Fixed, Remote, CdRom, RamDisk };
struct DriveInfo {
    std::string Root;  // ends with "/": "/" itself, or where the medium is mounted
    DriveType Type;
};
// "/" first, then the mounted removable media, CD and DVD file systems,
// RAM disks and network shares the player may use, by their roots. On
// Windows the drive letters in order ("C:/", "D:/"), each of its type.
std::vector<DriveInfo> LogicalDrives();

// ---------------------------------------------------------------------------
// Sound and music. The audio library is loaded, and the device opened, the
// first time one of these needs it; a game that never asks pays nothing.
// Nothing of it is loaded before the main window's first paint: an event
// sound asked for before it plays right after it. The device is closed
// again while nothing has played for a while, and opened on the next sound.
// Without an audio device everything stays silent and returns at once.

// Gets the event sound player ready (loading the audio library and opening
// the device when that was not done yet; before the first paint, right
// after it); false when there is no device.
bool PrepareSoundPlayer();
// Plays a WAV file asynchronously: returns at once, and cuts off the event
// sound still playing. A file that cannot be read or is not a WAV plays
// nothing.
void PlayWaveFile(const std::string& path);

// The MIDI sequencer, driven by command strings naming the file, which is
// also the device's name:
//   "open <file> type sequencer"           load the file (fails when it is no
//                                          MIDI file or cannot be played: a
//                                          damaged track, no note, or a piece
//                                          shorter than a tenth of a second)
//   "play <file> [from 0] [notify]"        play on, from the start after a
//                                          stop or with "from 0", else where
//                                          it was paused
//   "pause <file>"   "close <file>"
//   "status <file> mode"                   reply "playing", "paused" or "stopped"
// Returns 0 on success, an error number otherwise. A play request with
// "notify" posts one MusicNotify message to the main window when it ends:
// played to its end, aborted by a pause or a close, or superseded by a
// later play request; its Code says which. The end of the file is the time
// of its last event, and it is reported within a few milliseconds of it,
// not when the synthesizer's last voices have died away. A file the
// synthesizer gives up on as it plays ends with a failure, and every later
// play request of it fails.
int SendMusicCommand(const std::string& command, std::string* reply);
constexpr int MusicNotifySuccessful = 1;
constexpr int MusicNotifySuperseded = 2;
constexpr int MusicNotifyAborted = 4;
constexpr int MusicNotifyFailure = 8;

// ---------------------------------------------------------------------------
// Text encodings. The game's texts are UTF-8; files written on the original
// platform hold its Japanese code page, CP932.

// Converts CP932 text to UTF-8; false (and converted left empty) when the
// text is not valid CP932.
bool ConvertCp932ToUtf8(const std::string& text, std::string& converted);

// ---------------------------------------------------------------------------
// Files. The game reads only regular files and never waits for one: a
// folder, FIFO, socket or device reads as a missing file.

// Opens a regular file for reading in binary mode without blocking at the
// open; nullptr for anything else or when it cannot be opened.
std::FILE* OpenRegularFileForReading(const std::string& path);
// True when the path names a regular file (a link counts as what it names).
bool IsRegularFile(const std::string& path);
// The game's question before it uses a file a player named (tiles, music,
// sounds): the same, a folder, FIFO, socket or device counting as missing.
bool FileExists(const std::string& path);
// True when anything at all stands at the path, a dangling link included.
bool PathExists(const std::string& path);

// Replaces the file at path with what write puts into a new file, in one
// step: the file is either wholly old or wholly new, whenever the program
// or the machine stops. The new text goes into a temporary file of a name
// of its own, created new (never opened through a link or over anything
// already there), in the folder of the file it replaces; it is flushed to
// the disk, renamed over the file, and the folder flushed after the rename.
// A link is followed only to a regular file, which is then rewritten where
// it lies, in its own folder, and the link stays. A FIFO or a device node
// standing at the path itself is replaced, as a missing file is made: its
// entry goes, the device is not touched. write gets the temporary
// file open for writing in binary mode and returns false to give up; the
// temporary file never outlives a failure. Nothing is changed unless the
// result is Replaced. On Windows the rename replaces the file and returns
// only once it is on the disk (which stands for the folder's flush), and
// the read-only attribute counts as no write permission; a file another
// program holds open without letting it be deleted is NotReplaced.
enum class FileReplacement {
    Replaced,
    ReadOnly,     // the file (or the file its link names) has no write permission or may not be written
    NotCreated,   // no temporary file could be made: no such folder, a folder nobody may write
    NotWritten,   // write gave up, or writing or flushing failed (a full disk)
    NotReplaced,  // a folder stands there, a link names no regular file (a device, a folder, nothing), or the rename failed
};
FileReplacement ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write);
