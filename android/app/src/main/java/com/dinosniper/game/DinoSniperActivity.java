package com.dinosniper.game;

import android.os.Bundle;
import android.system.ErrnoException;
import android.system.Os;
import android.util.Log;

import java.io.File;

import org.libsdl.app.SDLActivity;

/** The game on a phone: SDL's activity running the game's library, libmain.so. */
public class DinoSniperActivity extends SDLActivity {
    // Interface fonts, best first; with none the game draws block letters.
    private static final String[] FONTS = {
        "/system/fonts/DejaVuSans.ttf", "/system/fonts/Roboto-Regular.ttf", "/system/fonts/DroidSans.ttf",
    };

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        // Read by the game when it starts, after this: where the player's data
        // lives (the app's private storage), the font, and landscape only.
        try {
            Os.setenv("XDG_DATA_HOME", getFilesDir().getAbsolutePath(), true);
            for (String font : FONTS) {
                if (new File(font).canRead()) {
                    Os.setenv("DINO_FONT", font, true);
                    break;
                }
            }
            Os.setenv("SDL_IOS_ORIENTATIONS", "LandscapeLeft LandscapeRight", true);
        } catch (ErrnoException e) {
            Log.w("DinoSniper", "the game's environment could not be set", e);
        }
        super.onCreate(savedInstanceState);
    }

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
