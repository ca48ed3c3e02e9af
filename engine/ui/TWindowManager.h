#pragma once
// The window manager: owner of the window tree, the main window script and
// the flags the platform reads (movie playing, movie input, in draw pass).
// One instance, made and deleted by the engine initialisation and teardown
// (engine/app); the newest one made is the one Get answers.
class TWindow;
class TWindowScript;

class TWindowManager {
public:
    TWindowManager();
    virtual ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    // The window manager, or null while there is none.
    static TWindowManager* Get();

    // The next draw pass repaints everything.
    void Invalidate() { mRedrawNeeded = true; }
    bool IsRedrawNeeded() const { return mRedrawNeeded; }

    // The main window script, or null; the manager does not own it.
    TWindowScript* GetScript() const { return mScript; }
    // Attaches the main window script and adds it to the platform task list
    // (which deletes it at teardown), where its coroutine and its waits run.
    void SetScript(TWindowScript* script);

    TWindow* GetRootWindow() const { return mRootWindow; }
    void SetRootWindow(TWindow* root) { mRootWindow = root; }

    // Look window labels up in the string table.
    void SetTranslateLabels(bool translate) { mTranslateLabels = translate; }
    bool GetTranslateLabels() const { return mTranslateLabels; }

    TWindow* mRootWindow = nullptr;
    bool mMoviePlaying = false;
    bool mMovieInput = false;
    bool mInDrawPass = false;

private:
    TWindowScript* mScript = nullptr;
    bool mRedrawNeeded = false;
    bool mTranslateLabels = false;
};
