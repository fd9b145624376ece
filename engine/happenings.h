// What a rule changed that the player sees or hears, in the order it
// happened. The engine's operations return it and draw nothing themselves;
// window/presenter.cpp turns each happening into drawing, the bars, the
// caption, the sounds and the animation timer, in that same order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/game_state.h"

// The rules name the events; sound/ owns the playing.
enum class SoundEvent { Start, Click, HighScore, Score, CampaignClear, Message, Select, Disappear };

enum class HappeningKind : uint8_t {
    Sound,             // Sound is due
    TimerStopped,      // timer 1 is to stop (if it runs)
    TimerStarted,      // timer 1 is to run
    RedoChanged,       // Flag: the Redo button is enabled
    NewGameNumber,     // Number: a new game number, for the recent numbers
    CaptionChanged,    // the caption's name of the game changed
    SheetRenewed,      // every cell, the score texts, the icon row, the move counter
    CellsChanged,      // cells of Box that differ from Before
    MarkTakenOff,      // cells of Box marked in Before, now unmarked (Flag: an empty one is not drawn)
    MarkPutOn,         // the marked cells of Box
    SelectionFrame,    // the marked group's next selection frame (Flag: while Busy, only the frame advances)
    DisappearStarted,  // the clicked group's first disappear frame
    ScoreChanged,      // Score: the score bar's texts, with this score
    MoveCountChanged,  // the move counter
    GroupSizeShown,    // Number: the group size under the pointer
    RecordTablesDue,   // the record tables of the sheet in play are to be at hand
    MoveDialogOpened,  // the move history dialog is to show
    CampaignLeft,      // the campaign is over: its locks come off
};

struct Happening {
    HappeningKind Kind;
    bool Flag = false;
    SoundEvent Sound = SoundEvent::Start;
    int32_t Number = 0;
    double Score = 0;
    CellBox Box = {0, 0, 0, 0};
    const SheetSnapshot* Before = nullptr;
};

struct Happenings {
    std::vector<Happening> List;

    void Add(HappeningKind kind) { List.push_back(Happening{kind}); }
    void AddSound(SoundEvent sound)
    {
        Happening happening{HappeningKind::Sound};
        happening.Sound = sound;
        List.push_back(happening);
    }
    void AddFlag(HappeningKind kind, bool flag)
    {
        Happening happening{kind};
        happening.Flag = flag;
        List.push_back(happening);
    }
    void AddNumber(HappeningKind kind, int32_t number)
    {
        Happening happening{kind};
        happening.Number = number;
        List.push_back(happening);
    }
    void AddCells(HappeningKind kind, const CellBox& box, const SheetSnapshot* before, bool flag = false)
    {
        Happening happening{kind};
        happening.Box = box;
        happening.Before = before;
        happening.Flag = flag;
        List.push_back(happening);
    }
    void AddScore(double score)
    {
        Happening happening{HappeningKind::ScoreChanged};
        happening.Score = score;
        List.push_back(happening);
    }
    // Everything of other, after what is here.
    void Append(const Happenings& other) { List.insert(List.end(), other.List.begin(), other.List.end()); }
    bool Has(HappeningKind kind) const
    {
        for (const Happening& happening : List)
            if (happening.Kind == kind)
                return true;
        return false;
    }
};
