-- The garden's walking grid: 80 x 80 cells of 20 pixels, a node in every
-- cell at its top-left corner. The path grid's costs decide where one may
-- walk; this grid only says where the cells are.
grid = { tileSize = 20, w = 80, h = 80, node = {} }

local count = 0
for y = 0, grid.h - 1 do
    for x = 0, grid.w - 1 do
        count = count + 1
        grid.node[count] = { x * grid.tileSize, y * grid.tileSize }
    end
end
