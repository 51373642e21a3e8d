#pragma once
#include <cstdint>

struct GameObject;

// The action machine every job runs once a frame, after the movement steps and before the
// animation step. The jobs share one shape and differ only in what this form names.
struct JobMachineForm {
    enum class Friction {
        ByMoveState, // walking every third frame, dashing every fourth, else every fifth but in the air
        EveryFifthOnly, // every fifth frame, but in the air
        // The walking and dashing slow-downs, and the every-fifth one on top in every move state
        // but the air: a charging or shooting player comes to rest sooner.
        MoveStateThenEveryFifth,
    };
    enum class Combo {
        Branches, // the strong and weak branches, then the next stage of the same row
        // As Branches; a stage that does not branch waits its last frame out again when another
        // stage follows, so a late push still reaches it.
        BranchesThenRestart,
        SameRowOnly, // only the next stage of the same row, in the usual window
        // Only the next stage of the same row, open from 20 frames (and Agi / 3) before the
        // stage's last frame would end: a shooter may queue the next shot early.
        SameRowEarly,
    };
    // Before the jump cancel of a ground attack.
    void (*preStep)(GameObject* p) = nullptr;
    // First in the attack step, before the sounds and the friction.
    void (*attackStart)(GameObject* p) = nullptr;
    bool attackSounds = true; // the swing sounds and lunges of the attack step
    Friction friction = Friction::ByMoveState;
    Combo combo = Combo::Branches;
    // After the hurt sequence (action 13).
    void (*hurtExtras)(GameObject* p) = nullptr;
    // The job's skills, actions 14-17.
    void (*skills)(GameObject* p) = nullptr;
};

void RunActionMachine(GameObject* p, const JobMachineForm& form);

// The ground attacks cancel into a jump, the attacks step, a skill may replace the attack and the
// buttons latched during a stage chain the next; exposed for the jobs that add to it.
void RunAttackStep(GameObject* p, const JobMachineForm& form);

void UpdateSordman(GameObject* p);
void UpdateThief(GameObject* p);
