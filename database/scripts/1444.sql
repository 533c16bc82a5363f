-- The visit card's fee: the fee item marked as the card's in the fee catalogue, and its price.
SELECT BBY01, BBY25, BBY05 FROM BBY1 WHERE BBY40 = 1 ORDER BY BBY01
