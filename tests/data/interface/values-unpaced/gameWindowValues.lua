-- Twenty seconds of silence between two music tracks.
GameWindow = {{musicTime = 20000}}
