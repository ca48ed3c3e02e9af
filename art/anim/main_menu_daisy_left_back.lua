-- Small daisies behind the tulips in the bottom-left corner.
include("daisyclump")("anim/main_menu_daisy_left_back", "Flower_Left_Back", 190, 110, 31, 7)
